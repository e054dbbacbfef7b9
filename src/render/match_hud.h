// src/render/match_hud.h
// The match HUD (crosshair, status line, clock, gun name) and the close button of both screens.
#pragma once

struct GameState;

// Draws the crosshair, hit points, kills, LODS, the clock and the gun name.
void DrawMatchHud(const GameState& state);

// Draws the red close button at the top right; true when it was clicked in this frame. A click counts only
// while the cursor is free: a captured cursor is hidden and cannot aim at the button.
bool DrawCloseButton();
