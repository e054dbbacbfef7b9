// src/match/enemy_operatives.cpp
#include "match/enemy_operatives.h"

#include <cmath>

#include "game_state.h"

constexpr int kBotsPerMatch = 8;
constexpr float kSpawnAngleStep = 0.78f;   // radians; deliberately not π/4, which leaves a wider gap
constexpr float kSpawnRingRadius = 30.0f;  // units around the world origin, not the player
constexpr float kChaseSpeed = 4.8f;        // units per second
constexpr float kContactDistance = 1.5f;   // units on the floor plane
constexpr float kBotWalkCycleRate = 7.0f;  // walk phase per second of chasing
constexpr int kContactDamage = 10;         // hit points per strike
constexpr float kContactPeriod = 0.8f;     // seconds between two strikes of one bot
constexpr float kBotFullHp = 100.0f;       // hit points at spawn and respawn
constexpr float kRespawnDistance = 36.0f;  // units from the player

namespace {

// Walks the bot straight at the player; (dx, dz) points from the bot to the player, d is its length.
void Chase(EnemyOperative& bot, float dx, float dz, float d, float dt) {
    bot.x += dx / d * kChaseSpeed * dt;
    bot.z += dz / d * kChaseSpeed * dt;
    bot.yaw = std::atan2(dx, dz);
    bot.walkPhase += kBotWalkCycleRate * dt;
}

// The timer runs only in contact and is set, not increased: strikes land on whole frames.
void StrikeOnContact(GameState& state, EnemyOperative& bot, float dt) {
    bot.attackTimer -= dt;
    if (bot.attackTimer <= 0.0f) {
        state.hp -= kContactDamage;
        bot.attackTimer = kContactPeriod;
    }
}

}  // namespace

void SpawnEnemies(GameState& state) {
    for (int i = 0; i < kBotsPerMatch; i++) {
        const float angle = static_cast<float>(i) * kSpawnAngleStep;  // radians
        state.enemies.push_back({.id = i + 1,
                                 .slotParity = i & 1,
                                 .x = kSpawnRingRadius * std::cos(angle),
                                 .z = kSpawnRingRadius * std::sin(angle),
                                 .yaw = 0.0f,
                                 .hp = kBotFullHp,
                                 .maxHp = kBotFullHp,
                                 .walkPhase = 0.0f,
                                 .attackTimer = 0.0f});
    }
}

void UpdateEnemies(GameState& state, float dt) {
    for (EnemyOperative& bot : state.enemies) {
        // On the floor plane only: a jumping player is still in reach.
        const float dx = state.playerPos.x - bot.x;
        const float dz = state.playerPos.z - bot.z;
        const float d = std::hypot(dx, dz);
        if (d > kContactDistance) {
            Chase(bot, dx, dz, d, dt);
        } else {
            StrikeOnContact(state, bot, dt);
        }
    }
}

void RespawnEnemy(GameState& state, EnemyOperative& enemy) {
    // The kill count as an angle in radians sends each new bot in from another direction.
    const float angle = static_cast<float>(state.kills);
    enemy.x = state.playerPos.x + kRespawnDistance * std::cos(angle);
    enemy.z = state.playerPos.z + kRespawnDistance * std::sin(angle);
    enemy.hp = kBotFullHp;
}
