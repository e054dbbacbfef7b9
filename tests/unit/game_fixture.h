// tests/unit/game_fixture.h
// A fresh game at its start-up values, with the raylib double reset to a fresh 1280 by 720 window, and what
// the match tests build their scenes from.
#pragma once

#include <gtest/gtest.h>

#include "game_state.h"
#include "raylib_double.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDouble(); }

    RaylibDouble& raylib = Double();
    GameState state;
};

constexpr float kSixtyFps = 1.0f / 60.0f;  // seconds a frame

// A bot standing at (x, z) with `hp` hit points, facing +z, between strikes.
inline EnemyOperative BotAt(float x, float z, float hp = 100.0f) {
    return {.id = 1,
            .slotParity = 0,
            .x = x,
            .z = z,
            .yaw = 0.0f,
            .hp = hp,
            .maxHp = 100.0f,
            .walkPhase = 0.0f,
            .attackTimer = 0.0f};
}
