// src/render/operative_model.h
// The one routine that draws every humanoid: the player, the bots and the lobby's turning figure.
#pragma once

#include "raylib.h"

// Draws a figure standing at (x, y, z) facing along (sin yaw, 0, cos yaw). Call inside a 3D mode.
void DrawOperative3D(float x, float y, float z, float yaw, bool firing, float walkPhase, int gunIndex,
                     int bodyType, int sleeveStyle, Color shirtColor, int bottomStyle, Color bottomColor,
                     Color shoesColor, Color backpackColor);
