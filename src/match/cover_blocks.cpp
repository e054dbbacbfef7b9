// src/match/cover_blocks.cpp
#include "match/cover_blocks.h"

#include "game_state.h"

void PlaceCoverBlock(GameState& state) {}
