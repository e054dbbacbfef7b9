// src/entry/desktop_main.cpp
// The desktop game's entry point (Linux and Windows): reads its one option, opens the window, or says why it
// cannot, then runs the frame loop until the player quits.
#include <cstdio>
#include <cstring>

#include "game_state.h"
#include "platform/window_failure.h"
#include "vorn_win_clean.h"

constexpr int kWindowFailureStatus = 1;  // the program's exit status when its window cannot be opened
constexpr int kUsageStatus = 2;          // the program's exit status when its command line is not understood
// Every frame the machine can draw, where the game by default paces its frames to the display.
constexpr const char* kUncappedFramesOption = "--uncapped-frames";

int main(int argc, char** argv) {
    FramePacing pacing = FramePacing::ToDisplay;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], kUncappedFramesOption) != 0) {
            std::fputs("usage: vorn_royale [--uncapped-frames]\n", stderr);
            return kUsageStatus;
        }
        pacing = FramePacing::Uncapped;
    }
    GameState state;  // every field at its start-up value but the two sounds, which StartUp makes
    // InitWindow returns without a window when the display gives none (no display, no OpenGL 2.1).
    if (!StartUp(state, pacing)) {
        ReportWindowFailure();
        return kWindowFailureStatus;
    }
    while (RunFrame(state)) {
    }
    ShutDown(state);
    return 0;
}
