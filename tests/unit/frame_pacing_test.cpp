// tests/unit/frame_pacing_test.cpp
// Frames paced to the display: vertical sync asked for, and the loop's own wait where the driver's frames
// come back faster than the display shows them.
#include "frame_pacing.h"

#include <gtest/gtest.h>

#include <functional>

#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

using FramePacingTest = GameTest;

constexpr int kFramesRun = 600;  // ten seconds at 60 frames a second: twenty pacing windows

TEST_F(FramePacingTest, OnlyFramesPacedToTheDisplayAskTheDriverForVerticalSync) {
    struct Case {
        FramePacing pacing;
        unsigned int flags;
    };
    for (const Case c : {Case{FramePacing::ToDisplay, 0x64u}, Case{FramePacing::Uncapped, 0x24u},
                         Case{FramePacing::ByBrowser, 0x24u}}) {
        ResetDouble();
        GameState s;
        ASSERT_TRUE(StartUp(s, c.pacing));
        EXPECT_EQ(raylib.configFlags, c.flags) << "pacing " << static_cast<int>(c.pacing);
        EXPECT_EQ(raylib.configFlags & FLAG_VSYNC_HINT, c.pacing == FramePacing::ToDisplay ? 0x40u : 0u);
        EXPECT_EQ(raylib.CountEvents(WindowCall::SetTargetFPS), 0) << "no frame target at start";
    }
}

// The frames a driver gives back, and the frame target the loop sets over them (0: none).
struct PacingCase {
    const char* what;
    FramePacing pacing;
    int reportedHz;                          // the monitor's refresh rate as raylib reads it
    std::function<float(int)> frameSeconds;  // of frame `i`, before any wait of the loop's own
    int targetFps;
};

const PacingCase kPacingCases[] = {
    {"vertical sync at 60 Hz", FramePacing::ToDisplay, 60, [](int) { return 1.0f / 60.0f; }, 0},
    {"vertical sync at 144 Hz", FramePacing::ToDisplay, 144, [](int) { return 1.0f / 144.0f; }, 0},
    {"vertical sync, the driver's queue of three frames filled first", FramePacing::ToDisplay, 60,
     [](int i) { return i < 3 ? 0.0f : 1.0f / 60.0f; }, 0},
    {"vertical sync, a lone frame back at once every ten", FramePacing::ToDisplay, 60,
     [](int i) { return i % 10 == 0 ? 0.0f : 1.0f / 60.0f; }, 0},
    {"vertical sync, a stall and then the driver's queue back at once", FramePacing::ToDisplay, 60,
     [](int i) { return i == 100               ? 0.2f
                        : i == 101 || i == 102 ? 0.0f
                                               : 1.0f / 60.0f; }, 0},
    {"a machine slower than the display", FramePacing::ToDisplay, 60, [](int) { return 0.04f; }, 0},
    {"no vertical sync, 500 frames a second", FramePacing::ToDisplay, 60, [](int) { return 0.002f; }, 60},
    {"no vertical sync, 80 frames a second", FramePacing::ToDisplay, 60, [](int) { return 0.0125f; }, 60},
    {"no vertical sync on a loaded machine, a long stall every ten frames", FramePacing::ToDisplay, 60,
     [](int i) { return i % 10 == 0 ? 0.3f : 0.002f; }, 60},
    {"no vertical sync, a display that reports no rate", FramePacing::ToDisplay, 0,
     [](int) { return 0.002f; }, 60},
    {"no vertical sync on a 144 Hz display", FramePacing::ToDisplay, 144, [](int) { return 0.002f; }, 144},
    {"no vertical sync on a 59 Hz display", FramePacing::ToDisplay, 59, [](int) { return 0.002f; }, 59},
    {"every frame the machine can draw", FramePacing::Uncapped, 60, [](int) { return 0.002f; }, 0},
    {"the browser's frames", FramePacing::ByBrowser, 0, [](int) { return 0.002f; }, 0},
};

TEST_F(FramePacingTest, TheLoopWaitsToTheDisplaysRateOnlyWhereTheDriverGivesNoVerticalSync) {
    for (const PacingCase& c : kPacingCases) {
        SCOPED_TRACE(c.what);
        ResetDouble();
        GameState s;
        raylib.monitorRefreshRate = c.reportedHz;
        ASSERT_TRUE(StartUp(s, c.pacing));
        for (int i = 0; i < kFramesRun; i++) {
            raylib.frameTime = c.frameSeconds(i);
            ASSERT_TRUE(RunFrame(s));
        }
        EXPECT_EQ(raylib.targetFps, c.targetFps);
        EXPECT_EQ(raylib.CountEvents(WindowCall::SetTargetFPS), c.targetFps > 0 ? 1 : 0) << "set once, kept";
    }
}

TEST_F(FramePacingTest, OneFastWindowWaitsForTheNextBeforeTheTargetIsSet) {
    ASSERT_TRUE(StartUp(state, FramePacing::ToDisplay));
    raylib.frameTime = 0.002f;
    for (int i = 0; i < 2 * kPacingWindowFrames - 1; i++)
        RunFrame(state);
    EXPECT_EQ(raylib.targetFps, 0) << "one window and all but one frame of the next";
    RunFrame(state);
    EXPECT_EQ(raylib.targetFps, 60);
}

// Once the loop waits, every frame lasts the display's period, and the match's clock runs with it: in real
// time, where 500 frames a second would otherwise each take a step of 2 ms.
TEST_F(FramePacingTest, PacedFramesKeepTheMatchClockInRealTime) {
    ASSERT_TRUE(StartUp(state, FramePacing::ToDisplay));
    StartMatch(state);
    raylib.frameTime = 0.002f;
    for (int i = 0; i < 2 * kPacingWindowFrames; i++)
        RunFrame(state);
    ASSERT_EQ(raylib.targetFps, 60);
    const float clockBefore = state.matchTimeLeft;
    const double timeBefore = raylib.time;
    constexpr int kPacedFrames = 120;
    for (int i = 0; i < kPacedFrames; i++)
        RunFrame(state);
    EXPECT_NEAR(raylib.time - timeBefore, 2.0, 1e-3) << "120 frames at 60 a second";
    EXPECT_NEAR(clockBefore - state.matchTimeLeft, 2.0f, 1e-3f);

    // The step's cap holds as before: a frame that took a second moves the clock by 0.05 s.
    raylib.frameTime = 1.0f;
    const float clockBeforeSlowFrame = state.matchTimeLeft;
    RunFrame(state);
    EXPECT_NEAR(clockBeforeSlowFrame - state.matchTimeLeft, 0.05f, 1e-4f);
}

}  // namespace
