// src/render/outfit_studio.h
// The outfit studio panel over either screen: body, shirt, bottoms, shoes, backpack and DONE.
#pragma once

struct GameState;

// Draws the panel, then applies this frame's click on its rows.
void DrawOutfitStudio(GameState& state);
