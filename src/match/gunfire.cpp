// src/match/gunfire.cpp
#include "match/gunfire.h"

#include "game_state.h"

void UpdateGunfire(GameState& state, float dt, bool studioShown) {}

void FireShot(GameState& state) {}
