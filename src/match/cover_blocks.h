// src/match/cover_blocks.h
// The blocks the player places with Q: scenery that stands on the floor until the next deploy.
#pragma once

#include "raylib.h"

struct GameState;

// One placed block.
struct CoverBlock {
    Vector3 position;  // centre of the box
    Vector3 size;      // extents along x, y and z
    Color color;
};

// Appends one block in front of the player.
void PlaceCoverBlock(GameState& state);
