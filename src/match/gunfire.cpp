// src/match/gunfire.cpp
#include "match/gunfire.h"

#include <algorithm>
#include <cmath>

#include "game_state.h"
#include "match/enemy_operatives.h"
#include "match/player_controller.h"
#include "platform/game_sound.h"
#include "raylib.h"

constexpr float kAimConeCosine = 0.94f;  // half-angle acos 0.94 ≈ 0.348 radians at pitch 0
constexpr float kMuzzleFlashSeconds = 0.07f;
constexpr int kLodsPerKill = 25;

namespace {

// The first live bot in array order within range and inside the aim cone, not the nearest; null for none.
// The aim is taken on the floor plane from the player's feet, so tilting the view narrows the cone.
EnemyOperative* FindHitBot(GameState& state, const GunSpec& gun) {
    const float aimX = std::sin(state.yaw) * std::cos(state.pitch);
    const float aimZ = std::cos(state.yaw) * std::cos(state.pitch);
    for (EnemyOperative& bot : state.enemies) {
        if (bot.hp <= 0.0f) continue;
        const float ex = bot.x - state.playerPos.x;
        const float ez = bot.z - state.playerPos.z;
        const float d = std::hypot(ex, ez);
        // A bot right at the feet gives no direction to aim along.
        if (d == 0.0f || d > gun.range) continue;
        if (ex / d * aimX + ez / d * aimZ > kAimConeCosine) return &bot;
    }
    return nullptr;
}

void DamageBot(GameState& state, EnemyOperative& bot, const GunSpec& gun) {
    bot.hp -= static_cast<float>(gun.damage);
    PlayGameSound(state.hitSound);
    if (bot.hp <= 0.0f) {
        state.lods += kLodsPerKill;
        state.kills += 1;
        RespawnEnemy(state, bot);  // reads the raised kill count
    }
}

}  // namespace

void UpdateGunfire(GameState& state, float dt, bool firePaused) {
    // Unclamped: each timer settles between -dt and 0.
    if (state.fireCooldown > 0.0f) state.fireCooldown -= dt;
    if (state.muzzleFlashTime > 0.0f) state.muzzleFlashTime -= dt;
    if (!firePaused && IsMouseButtonDown(MOUSE_BUTTON_LEFT) && state.fireCooldown <= 0.0f) FireShot(state);
}

void FireShot(GameState& state) {
    const GunSpec& gun = CurrentGun(state);
    // Set, not increased: the time below zero is dropped, so shots land on whole frames.
    state.fireCooldown = gun.fireInterval;
    PlayGameSound(state.shotSound);
    // The recoil is never taken back: the player pulls the aim down under sustained fire.
    state.pitch = std::clamp(state.pitch + gun.recoil, kPitchDownLimit, kPitchUpLimit);
    if (EnemyOperative* bot = FindHitBot(state, gun)) DamageBot(state, *bot, gun);
    state.muzzleFlashTime = kMuzzleFlashSeconds;
}
