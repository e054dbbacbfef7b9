// tests/soak/soak_input.h
// The soak's player: a seeded random script of keys, buttons, mouse, frame times, close requests and window
// sizes, written into the raylib double one frame at a time.
#pragma once

#include <array>
#include <cstdint>

#include "game_state.h"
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

// How the player plays the current match, picked afresh at every deploy. Wild input alone rarely lands a kill
// (the pitch sits at a limit after most sweeps) and never outlives the bots, so some matches are played aimed
// or on the run; every style still presses keys and clicks at random.
enum class SoakStyle {
    Wild,      // the mouse is as random as the keys
    Marksman,  // the mouse turns towards a bot and levels the view, the left button is mostly held
    Runner,  // W and Left Shift stay held and the heading stays put: the bots never catch up, the clock ends
             // it
};

struct SoakPlayer {
    SoakRandom random;
    SoakStyle style = SoakStyle::Wild;
    bool wasInLobby = true;
    int targetBot = 0;
};

// Writes the next frame's input into the double: held keys and buttons carry over from the last frame,
// presses, the mouse delta and the close request last this frame only. Reads the state as a player reads the
// screen.
SoakFrameInput ScriptFrame(SoakPlayer& player, RaylibDouble& raylib, const GameState& state);

// The close button's rectangle for a window `screenWidth` pixels wide.
Rectangle CloseButtonRect(int screenWidth);
