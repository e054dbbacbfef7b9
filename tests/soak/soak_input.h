// tests/soak/soak_input.h
// The soak's player: a seeded random script of keys, buttons, mouse, frame times, close requests and window
// sizes, written into the raylib double one frame at a time.
#pragma once

#include <array>
#include <cstdint>

#include "raylib_double.h"

// A small portable generator (splitmix64), so that a seed replays the same run on every standard library.
struct SoakRandom {
    std::uint64_t state = 0;
};

std::uint64_t NextBits(SoakRandom& random);
bool Chance(SoakRandom& random, double probability);
int UniformInt(SoakRandom& random, int lowest, int highest);  // both ends included
float UniformFloat(SoakRandom& random, float lowest, float highest);

// What the script did in one frame, for the checks and for the report of a broken invariant (the double
// forgets the presses at the end of the frame).
struct SoakFrameInput {
    bool closeRequested = false;
    bool leftPressed = false;
    bool qPressed = false;
    bool escPressed = false;
    bool shiftFPressed = false;
    Vector2 mousePosition = {0.0f, 0.0f};
    Vector2 mouseDelta = {0.0f, 0.0f};
    float frameTime = 0.0f;                // seconds
    std::array<int, 16> keysPressed = {};  // raylib key codes, 0 after the last
};

// Writes the next frame's input into the double: held keys and buttons carry over from the last frame,
// presses, the mouse delta and the close request last this frame only.
SoakFrameInput ScriptFrame(SoakRandom& random, RaylibDouble& raylib);

// The close button's rectangle for a window `screenWidth` pixels wide.
Rectangle CloseButtonRect(int screenWidth);
