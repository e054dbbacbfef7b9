// src/match/player_controller.cpp
#include "match/player_controller.h"

#include "game_state.h"

bool AdvanceMatchClock(GameState& state, float dt) {
    return false;
}

void UpdatePlayer(GameState& state, float dt, bool studioShown) {}

void ReadWeaponHotkeys(GameState& state) {}
