// src/platform/desktop_main.cpp
// The desktop game's entry point (Linux and Windows): opens the window, or says why it cannot, then runs the
// frame loop until the player quits.
#include "game_state.h"
#include "vorn_win_clean.h"
#include "window_failure.h"

constexpr int kWindowFailureStatus = 1;  // the program's exit status when its window cannot be opened

int main() {
    GameState state;  // every field at its start-up value but the two sounds, which StartUp makes
    // raylib's InitWindow returns without a window when the display cannot give one (none answers, it has no
    // OpenGL, or its OpenGL stops below 2.1): the game then says why and ends.
    if (!StartUp(state)) {
        ReportWindowFailure();
        return kWindowFailureStatus;
    }
    while (RunFrame(state)) {
    }
    ShutDown(state);
    return 0;
}
