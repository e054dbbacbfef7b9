// src/match/cover_blocks.cpp
#include "match/cover_blocks.h"

#include <cmath>

#include "game_state.h"

constexpr float kBlockDistanceAhead = 3.2f;         // units from the player's feet
constexpr float kBlockCentreHeight = 1.5f;          // units: the block stands on the floor
constexpr Vector3 kBlockSize = {3.2f, 3.0f, 0.3f};  // units along x, y and z; never turned
constexpr Color kBlockColor = {127, 106, 79, 255};

void PlaceCoverBlock(GameState& state) {
    // On the floor whatever the player's height, so a block placed in mid-jump still stands.
    const Vector3 centre = {state.playerPos.x + kBlockDistanceAhead * std::sin(state.yaw), kBlockCentreHeight,
                            state.playerPos.z + kBlockDistanceAhead * std::cos(state.yaw)};
    state.coverBlocks.push_back({centre, kBlockSize, kBlockColor});
}
