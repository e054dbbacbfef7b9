// src/render/outfit_studio.cpp
#include "render/outfit_studio.h"

#include "game_state.h"

void DrawOutfitStudio(GameState& state) {}
