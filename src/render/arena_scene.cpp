// src/render/arena_scene.cpp
#include "render/arena_scene.h"

#include "game_state.h"

void UpdateMatchCamera(GameState& state) {}

void DrawArenaScene(const GameState& state) {}

void SetLobbyCamera(GameState& state) {}

void DrawLobbyTurntable(const GameState& state) {}
