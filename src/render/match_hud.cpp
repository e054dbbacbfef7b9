// src/render/match_hud.cpp
#include "render/match_hud.h"

#include "game_state.h"

void DrawMatchHud(const GameState& state) {}

bool DrawCloseButton() {
    return false;
}
