// src/render/lobby_screen.h
// The lobby's title, LODS counter and four buttons: next map, next gun, outfit studio, deploy.
#pragma once

struct GameState;

// Draws the lobby's 2D elements, then applies this frame's click on them; true when DEPLOY was clicked, which
// the loop answers with StartMatch.
bool DrawLobbyScreen(GameState& state);
