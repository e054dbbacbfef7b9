// src/render/lobby_screen.cpp
#include "render/lobby_screen.h"

#include "game_state.h"

void DrawLobbyScreen(GameState& state) {}
