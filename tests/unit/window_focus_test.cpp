// tests/unit/window_focus_test.cpp
// A match while the player is in another window and as they come back: without the focus the mouse turns
// nothing and fires nothing, whatever the pointer does over the window; when the focus comes back the cursor
// is captured afresh, the first frames carry no mouse movement, and the click that brought the window back is
// no shot and no click on the close button.
#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

constexpr Vector2 kOnCloseButton = {1250.0f, 30.0f};  // pixels, inside the close button of a 1280-wide window
constexpr Vector2 kPointerJump = {-540.0f, 260.0f};   // pixels: the pointer entering the window from outside
constexpr float kFrameSeconds = 1.0f / 32.0f;         // a slow machine's frame, exact in binary
// Frames from one try at the capture to the next.
const int kCaptureTryGapFrames = static_cast<int>(std::ceil(kCaptureTryGapSeconds / kFrameSeconds));

class WindowFocus : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        raylib.frameTime = kFrameSeconds;
        StartMatch(state);
        state.enemies.clear();  // no bot in the way of the view or the shots
        ASSERT_TRUE(RunFrame(state)) << "one frame with the focus";
        raylib.ClearRecords();
    }

    // Frames with the pointer jumping about; false as soon as one of them ends the game.
    bool RunFramesWithPointerJumps(int frames) {
        for (int frame = 0; frame < frames; frame++) {
            raylib.mouseDelta = kPointerJump;
            if (!RunFrame(state)) return false;
        }
        return true;
    }
};

TEST_F(WindowFocus, WithoutTheFocusThePointerTurnsNothingAndTheButtonFiresAndClosesNothing) {
    raylib.windowFocused = false;
    const float yaw = state.yaw;
    const float pitch = state.pitch;
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    EXPECT_TRUE(RunFramesWithPointerJumps(10)) << "a click over the close button of an unfocused window";
    EXPECT_EQ(state.yaw, yaw);
    EXPECT_EQ(state.pitch, pitch);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_LT(state.matchTimeLeft, 900.0f) << "the match itself goes on";
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0) << "nothing is captured without the focus";
}

// The focus comes back with the pointer over the window (a click into it, Alt+Tab) or off it (a restore from
// the task bar, the window manager still holding its own grab): the same capture afresh and the same quiet
// frames either way.
class FocusBack : public WindowFocus, public ::testing::WithParamInterface<bool> {};

TEST_P(FocusBack, CapturesTheCursorAfreshAndItsFirstFramesCarryNoMovement) {
    raylib.windowFocused = false;
    ASSERT_TRUE(RunFramesWithPointerJumps(3));
    raylib.windowFocused = true;
    raylib.cursorOnScreen = GetParam();
    const float yaw = state.yaw;
    const float pitch = state.pitch;
    ASSERT_TRUE(RunFramesWithPointerJumps(kFocusSettleFrames));
    EXPECT_EQ(state.yaw, yaw) << "the first frames back";
    EXPECT_EQ(state.pitch, pitch);
    EXPECT_EQ(raylib.CallsOf({WindowCall::EnableCursor, WindowCall::DisableCursor}),
              (std::vector<WindowCall>{WindowCall::EnableCursor, WindowCall::DisableCursor}))
        << "let go and taken again, once";
    EXPECT_TRUE(raylib.cursorHidden);

    // From the frame after them on, the mouse turns the view and the button fires again.
    raylib.mouseDelta = kPointerJump;
    raylib.ClickAt(640.0f, 360.0f);
    ASSERT_TRUE(RunFrame(state));
    EXPECT_NE(state.yaw, yaw);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 1);
}

INSTANTIATE_TEST_SUITE_P(PointerOverTheWindowOrOffIt, FocusBack, ::testing::Bool());

TEST_F(WindowFocus, TheClickThatBringsTheWindowBackIsNoShotAndNoCloseClickUntilItIsLetGo) {
    raylib.windowFocused = false;
    ASSERT_TRUE(RunFrame(state));
    // The window manager hands the focus over a frame before the click reaches the game, or in the same one.
    for (const bool clickInTheSameFrame : {false, true}) {
        SCOPED_TRACE(clickInTheSameFrame ? "the click in the focus's frame" : "the click a frame later");
        raylib.windowFocused = false;
        ASSERT_TRUE(RunFrame(state));
        raylib.windowFocused = true;
        if (!clickInTheSameFrame) {
            ASSERT_TRUE(RunFrame(state));
        }
        raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
        EXPECT_TRUE(RunFramesWithPointerJumps(kFocusSettleFrames + 5))
            << "the button still down over the close button";
        EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
        raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
        ASSERT_TRUE(RunFrame(state));
    }
    // The next press, the button let go in between, fires at once.
    raylib.ClickAt(640.0f, 360.0f);
    ASSERT_TRUE(RunFrame(state));
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 1);
}

TEST_F(WindowFocus, APointerThatGotOutOfTheWindowWithTheFocusOnItIsCapturedAfresh) {
    // Over the window, as a capture that holds keeps it: nothing is taken again.
    ASSERT_TRUE(RunFramesWithPointerJumps(kFocusSettleFrames + 1));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0);
    const float yaw = state.yaw;

    // The capture did not take (the window manager held its own, or the window came back from the task bar).
    raylib.cursorOnScreen = false;
    ASSERT_TRUE(RunFrame(state));
    EXPECT_EQ(raylib.CallsOf({WindowCall::EnableCursor, WindowCall::DisableCursor}),
              (std::vector<WindowCall>{WindowCall::EnableCursor, WindowCall::DisableCursor}));
    raylib.cursorOnScreen = true;  // moved to the window's middle by the capture, raylib's cursor with it
    ASSERT_TRUE(RunFramesWithPointerJumps(1));
    EXPECT_EQ(state.yaw, yaw) << "the frame of the pointer's entry";
    ASSERT_TRUE(RunFramesWithPointerJumps(1));
    EXPECT_NE(state.yaw, yaw) << "a capture taken again holds mouse look back for no other frame";

    // A few tries, some frames apart, and no more while the pointer is never reported back over the window:
    // a library that does not report it would otherwise have it taken again every few frames, and mouse look
    // would lose most of its movement.
    raylib.cursorOnScreen = false;
    raylib.ClearRecords();
    ASSERT_TRUE(RunFramesWithPointerJumps(kCaptureTryGapFrames));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1) << "one try in the gap between two";
    ASSERT_TRUE(RunFramesWithPointerJumps(kCaptureTries * kCaptureTryGapFrames));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), kCaptureTries) << "every try spent, then none";
    const float yawAfterTheTries = state.yaw;
    ASSERT_TRUE(RunFramesWithPointerJumps(1));
    EXPECT_NE(state.yaw, yawAfterTheTries) << "mouse look works once the tries are over";

    // Seen over the window again, the tries come back for the next time the capture is lost.
    raylib.cursorOnScreen = true;
    ASSERT_TRUE(RunFrame(state));
    raylib.cursorOnScreen = false;
    raylib.ClearRecords();
    ASSERT_TRUE(RunFramesWithPointerJumps(kCaptureTryGapFrames));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1);
}

TEST_F(WindowFocus, AWindowRestoredUnseenWithThePointerOffItIsCapturedAgainUntilThePointerIsHeld) {
    // Minimised and restored inside one of raylib's event waits: no frame saw the focus go, and the first
    // frame after finds the pointer off the window, while the window manager may still hold its own grab.
    raylib.cursorOnScreen = false;
    ASSERT_TRUE(RunFramesWithPointerJumps(1));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1) << "taken again at once";
    ASSERT_TRUE(RunFramesWithPointerJumps(kCaptureTryGapFrames - 1));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1) << "not before the gap";
    ASSERT_TRUE(RunFramesWithPointerJumps(1));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 2) << "the first try did not hold: once more";

    // This one held: the pointer is over the window, and nothing is taken again. The frame it comes onto the
    // window brings the library's report of where it entered, which turns nothing; the frames after turn.
    raylib.cursorOnScreen = true;
    raylib.ClearRecords();
    const float yaw = state.yaw;
    ASSERT_TRUE(RunFramesWithPointerJumps(1));
    EXPECT_EQ(state.yaw, yaw) << "the pointer's entry is no movement";
    ASSERT_TRUE(RunFramesWithPointerJumps(3 * kCaptureTryGapFrames));
    EXPECT_NE(state.yaw, yaw);
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0);
}

TEST_F(WindowFocus, UnderTheStudioTheFocusBackLeavesTheCursorFree) {
    raylib.Press(KEY_O);
    ASSERT_TRUE(RunFrame(state));
    ASSERT_FALSE(raylib.cursorHidden);
    raylib.windowFocused = false;
    ASSERT_TRUE(RunFrame(state));
    raylib.windowFocused = true;
    raylib.ClearRecords();
    ASSERT_TRUE(RunFrame(state));
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0);
    EXPECT_FALSE(raylib.cursorHidden);
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    EXPECT_FALSE(RunFrame(state)) << "the studio's free cursor clicks the close button as before";
}

}  // namespace
