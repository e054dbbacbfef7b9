// src/match/enemy_operatives.cpp
#include "match/enemy_operatives.h"

#include "game_state.h"

void SpawnEnemies(GameState& state) {}

void UpdateEnemies(GameState& state, float dt) {}

void RespawnEnemy(GameState& state, EnemyOperative& enemy) {}
