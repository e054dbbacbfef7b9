// bench/bench_scene.cpp
#include "bench_scene.h"

#include <cmath>

#include "game_state.h"
#include "match/cover_blocks.h"
#include "vorn_win_clean.h"

constexpr float kBlockSpreadRadius = 130.0f;  // units around the player; the floor ends 140 from the centre
constexpr float kGoldenAngle = 2.39996323f;   // radians: spreads the blocks evenly over a disc

void DeployBenchScene(GameState& state, int blocks) {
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
