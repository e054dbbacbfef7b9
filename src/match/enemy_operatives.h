// src/match/enemy_operatives.h
// The eight bots of a match: their ring at deploy, the chase and contact strikes, the put-back after a kill.
#pragma once

struct GameState;

// One bot. The fields are four bytes each, in this order.
struct EnemyOperative {
    int id;             // 1 to 8, the spawn index plus one; nothing reads it
    int slotParity;     // spawn index & 1; nothing reads it
    float x;            // position on the floor plane
    float z;            // position on the floor plane
    float yaw;          // radians; faces along (sin yaw, 0, cos yaw)
    float hp;           // hit points, lowered by hits
    float maxHp;        // full hit points; nothing reads it
    float walkPhase;    // radians of the walk cycle, grows while chasing
    float attackTimer;  // seconds until the next contact strike
};

// Appends the eight bots of a new match on their ring around the world origin.
void SpawnEnemies(GameState& state);

// Moves every bot towards the player, or lets it strike when it is in contact.
void UpdateEnemies(GameState& state, float dt);

// Puts a killed bot back with full hit points, away from the player at an angle given by the kill count.
void RespawnEnemy(GameState& state, EnemyOperative& enemy);
