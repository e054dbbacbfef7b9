// src/render/operative_model.cpp
#include "render/operative_model.h"

void DrawOperative3D(float x, float y, float z, float yaw, bool firing, float walkPhase, int gunIndex,
                     int bodyType, int sleeveStyle, Color shirtColor, int bottomStyle, Color bottomColor,
                     Color shoesColor, Color backpackColor) {}
