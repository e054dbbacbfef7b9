// tools/web/measure_scene.cpp
// A measurement-only build of the web edition (not the game, never in dist/): the game's start-up, then the
// benchmark's match scene (StartMatch, the blocks placed by the game's own rule over a disc around the
// player, no input), then the game's own RunFrame every frame of the browser. tools/web/measure_frames.py
// serves it with the block count in the page address and times its frames.
#include <emscripten/emscripten.h>

#include "bench_scene.h"
#include "game_state.h"
#include "vorn_win_clean.h"

constexpr int kBrowserOwnFrameRate = 0;  // frames per second; 0 runs at the browser's own frame rate
constexpr bool kLoopForever = true;      // main stops at the loop as if it looped

namespace {

void RunMeasuredFrame(void* game) {
    GameState* state = static_cast<GameState*>(game);
    if (!RunFrame(*state)) emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    GameState* state = new GameState;
    if (!StartUp(*state, FramePacing::ByBrowser)) return 1;
    const int blocks =
        emscripten_run_script_int("Number(new URLSearchParams(location.search).get('blocks')) || 0");
    DeployBenchScene(*state, blocks);
    emscripten_set_main_loop_arg(RunMeasuredFrame, state, kBrowserOwnFrameRate, kLoopForever);
}
