// src/entry/web_main.cpp
// The web edition's entry point. In a browser the browser owns the loop: it calls RunBrowserFrame once for
// every frame it presents. The program's end reaches the page as Module.onExit, called with the exit status;
// a browser without WebGL fails InitWindow, which returns, and the page says so.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "game_state.h"
#include "vorn_win_clean.h"

constexpr int kWindowFailureStatus = 1;  // the program's exit status when its canvas gets no WebGL context
constexpr int kBrowserOwnFrameRate = 0;  // frames per second; 0 runs at the browser's own frame rate
constexpr bool kLoopForever = true;      // main stops at the loop as if it looped; no code after it runs

namespace {

void RunBrowserFrame(void* game) {
    GameState* state = static_cast<GameState*>(game);
    if (RunFrame(*state)) return;
    emscripten_cancel_main_loop();
    ShutDown(*state);
    delete state;
    emscripten_force_exit(0);
}

}  // namespace

int main() {
    GameState* state = new GameState;  // on the heap: the loop runs after main has stopped
    if (!StartUp(*state, FramePacing::ByBrowser)) {
        std::fputs("vorn_royale: could not open the game window: the browser offers no WebGL\n", stderr);
        delete state;
        emscripten_force_exit(kWindowFailureStatus);
    }
    emscripten_set_main_loop_arg(RunBrowserFrame, state, kBrowserOwnFrameRate, kLoopForever);
}
