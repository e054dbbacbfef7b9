// tests/unit/game_fixture.h
// A fresh game at its start-up values, with the raylib double reset to a fresh 1280 by 720 window.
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
