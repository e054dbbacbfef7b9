// web/measure_scene.cpp
// A measurement-only build of the web edition (not the game, never in dist/): the game's start-up, then the
// benchmark's match scene (StartMatch, the blocks placed by the game's own rule over a disc around the
// player, no input), then the game's own RunFrame every frame of the browser. web/measure_frames.py serves it
// with the block count in the page address and times its frames.
#include <emscripten/emscripten.h>

#include <cmath>

#include "game_state.h"
#include "match/cover_blocks.h"
#include "vorn_win_clean.h"

constexpr float kBlockSpreadRadius = 130.0f;  // units around the player, as in the benchmark
constexpr float kGoldenAngle = 2.39996323f;   // radians: spreads the blocks evenly over a disc
constexpr int kBrowserOwnFrameRate = 0;       // frames per second; 0 runs at the browser's own frame rate
constexpr bool kLoopForever = true;           // main stops at the loop as if it looped

namespace {

// The benchmark's scene: the player is stood at each spot in turn, facing a new way, then put back.
void Deploy(GameState& state, int blocks) {
    StartMatch(state);
    const Vector3 start = state.playerPos;
    const float startYaw = state.yaw;
    for (int i = 0; i < blocks; i++) {
        const float radius = kBlockSpreadRadius * std::sqrt((static_cast<float>(i) + 0.5f) / blocks);
        const float angle = static_cast<float>(i) * kGoldenAngle;
        state.playerPos = {start.x + radius * std::cos(angle), 0.0f, start.z + radius * std::sin(angle)};
        state.yaw = angle;
        PlaceCoverBlock(state);
    }
    state.playerPos = start;
    state.yaw = startYaw;
}

void RunMeasuredFrame(void* game) {
    GameState* state = static_cast<GameState*>(game);
    if (!RunFrame(*state)) emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    GameState* state = new GameState;
    if (!StartUp(*state)) return 1;
    const int blocks =
        emscripten_run_script_int("Number(new URLSearchParams(location.search).get('blocks')) || 0");
    Deploy(*state, blocks);
    emscripten_set_main_loop_arg(RunMeasuredFrame, state, kBrowserOwnFrameRate, kLoopForever);
}
