// tests/unit/cursor_capture_test.cpp
// The captured cursor of a match: lost by itself (a browser's pointer lock), lost to another window and
// taken back, and freed where the player's hand left the pointer. While the capture is held back the mouse
// turns nothing, fires nothing and clicks no close button.
#include <gtest/gtest.h>

#include <cmath>

#include "cursor_capture.h"
#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

constexpr Vector2 kOnCloseButton = {1250.0f, 30.0f};  // pixels, inside the close button of a 1280-wide window
constexpr Vector2 kMouseMove = {-120.0f, -80.0f};     // pixels: would turn left and look up
constexpr Vector2 kPointerJump = {-540.0f, 260.0f};   // pixels: the pointer entering the window from outside
constexpr float kFrameSeconds = 1.0f / 32.0f;         // a slow machine's frame, exact in binary
// Frames from one try at the capture to the next.
const int kCaptureTryGapFrames = static_cast<int>(std::ceil(kCaptureTryGapSeconds / kFrameSeconds));

class CapturedCursor : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartMatch(state);
        state.enemies.clear();  // no bot in the way of the view or the shots
        raylib.ClearRecords();
    }

    // The browser lets the pointer go: raylib reports the cursor as shown from then on.
    void BrowserDropsTheLock() { raylib.cursorHidden = false; }
};

TEST_F(CapturedCursor, WithoutTheCaptureTheMouseTurnsNothingAndTheHeldButtonFiresNothing) {
    BrowserDropsTheLock();
    const float yaw = state.yaw;
    const float pitch = state.pitch;
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;  // held from before the lock went
    for (int frame = 0; frame < 10; frame++) {
        raylib.mouseDelta = kMouseMove;
        ASSERT_TRUE(RunFrame(state));
    }
    EXPECT_EQ(state.yaw, yaw);
    EXPECT_EQ(state.pitch, pitch);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0) << "a held button is no new click";
    EXPECT_GT(state.matchTimeLeft, 0.0f);
    EXPECT_LT(state.matchTimeLeft, 900.0f) << "the match itself goes on";
}

TEST_F(CapturedCursor, TheClickThatTakesTheCaptureBackNeitherFiresNorEndsTheGameUntilItIsLetGo) {
    BrowserDropsTheLock();
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    EXPECT_TRUE(RunFrame(state)) << "the close button ignores the click that asks for the cursor";
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1) << "the click asks for the capture again";

    // The capture is back while the button is still down: still no shot, and no look.
    raylib.cursorHidden = true;
    const float yaw = state.yaw;
    for (int frame = 0; frame < 5; frame++) {
        raylib.mouseDelta = kMouseMove;
        ASSERT_TRUE(RunFrame(state));
    }
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_EQ(state.yaw, yaw);

    // Let go, then a new press: the gun fires and the mouse turns the view again.
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
    ASSERT_TRUE(RunFrame(state));
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    raylib.mousePressed[MOUSE_BUTTON_LEFT] = true;
    raylib.mouseDelta = kMouseMove;
    ASSERT_TRUE(RunFrame(state));
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 1);
    EXPECT_NE(state.yaw, yaw);
}

// The bots end the match while the click that takes the capture back is still down: the match's last frame
// runs as a match frame, and the click stays no shot and no look.
TEST_F(CapturedCursor, TheClickThatTakesTheCaptureBackFiresNothingWhenTheMatchEndsWhileItIsDown) {
    BrowserDropsTheLock();
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    ASSERT_TRUE(RunFrame(state));
    BrowserDropsTheLock();  // a browser grants the lock only as the button comes up
    const float yaw = state.yaw;
    state.hp = 0;  // the bots struck the player down
    raylib.mouseDelta = kMouseMove;
    ASSERT_TRUE(RunFrame(state));
    ASSERT_TRUE(state.inLobby);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_EQ(state.yaw, yaw);
}

TEST_F(CapturedCursor, TheClickThatTakesTheCaptureBackInTheMatchsLastFrameNeitherFiresNorEndsTheGame) {
    BrowserDropsTheLock();
    state.hp = 0;
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    EXPECT_TRUE(RunFrame(state)) << "the close button ignores the click that asks for the cursor";
    ASSERT_TRUE(state.inLobby);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_FALSE(raylib.cursorHidden) << "the lobby's cursor is free";
}

// In a page, a match that ends while the browser holds the pointer back gives the lock up: the page would
// otherwise go on asking for it over the lobby, and take the next click there for the lock, not a button. A
// cursor the studio freed is left alone, as on the desktop.
TEST_F(CapturedCursor, InAPageAMatchThatEndsWithoutTheLockGivesItUp) {
    for (const bool studioOpen : {false, true}) {
        SCOPED_TRACE(studioOpen ? "under the studio" : "over the match");
        ResetDouble();
        raylib.captureIsPointerLock = true;
        GameState page;
        StartMatch(page);
        if (studioOpen) {
            raylib.Press(KEY_O);
            ASSERT_TRUE(RunFrame(page));
        }
        BrowserDropsTheLock();
        ASSERT_TRUE(RunFrame(page));
        raylib.ClearRecords();
        page.hp = 0;
        ASSERT_TRUE(RunFrame(page));
        ASSERT_TRUE(page.inLobby);
        EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), studioOpen ? 0 : 1);
    }
}

// The same for the studio opened over a match while the browser holds the pointer back: the page gives up the
// lock, so the studio's first click is a studio click. In the lobby no lock is asked for, and nothing moves.
TEST_F(CapturedCursor, InAPageTheStudioOpenedWithoutTheLockGivesItUp) {
    for (const bool inLobby : {false, true}) {
        SCOPED_TRACE(inLobby ? "over the lobby" : "over the match");
        ResetDouble();
        raylib.captureIsPointerLock = true;
        GameState page;
        if (!inLobby) StartMatch(page);
        BrowserDropsTheLock();
        ASSERT_TRUE(RunFrame(page));
        raylib.ClearRecords();
        raylib.Press(KEY_O);
        ASSERT_TRUE(RunFrame(page));
        ASSERT_TRUE(page.studioOpen);
        EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), inLobby ? 0 : 1);
    }
}

TEST_F(CapturedCursor, WithTheCursorCapturedAsOnTheDesktopNothingOfThisRuns) {
    ASSERT_TRUE(raylib.cursorHidden) << "StartMatch captured it";
    const float yaw = state.yaw;
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    raylib.mouseDelta = kMouseMove;
    EXPECT_TRUE(RunFrame(state)) << "a captured cursor passing over the close button clicks nothing";
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 1) << "the press fires at once";
    EXPECT_NE(state.yaw, yaw);
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0);
    EXPECT_FALSE(state.capture.recaptureClickHeld);
}

TEST_F(CapturedCursor, UnderTheStudioAndInTheLobbyTheFreeCursorClicksAsBefore) {
    // The studio frees the cursor on purpose: its clicks and the close button work as they always did.
    raylib.Press(KEY_O);
    ASSERT_TRUE(RunFrame(state));
    ASSERT_FALSE(raylib.cursorHidden);
    raylib.ClearRecords();
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    EXPECT_FALSE(RunFrame(state)) << "the close button ends the game over the studio";
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0);
    EXPECT_FALSE(state.capture.recaptureClickHeld);
}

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

using FreedCursor = GameTest;

TEST_F(FreedCursor, AMatchThatEndsUnderTheStudioLeavesTheFreeCursorWhereThePlayerHasIt) {
    StartMatch(state);
    raylib.Press(KEY_O);
    ASSERT_TRUE(RunFrame(state));
    ASSERT_FALSE(raylib.cursorHidden) << "the studio frees the cursor";
    raylib.ClearRecords();
    state.hp = 0;
    ASSERT_TRUE(RunFrame(state));
    EXPECT_TRUE(state.inLobby);
    EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), 0) << "no call that would move the pointer";
}

// A mouse that did not move while the match had the cursor: under a Wayland desktop the pointer shows where
// the capture took it when the match ends, and one click there, without a move, is the next click. A mouse
// that moved leaves the pointer in the middle, where raylib puts it.
TEST_F(FreedCursor, AMatchThatEndsCapturedPutsAStillPointerBackWhereTheCaptureTookIt) {
    constexpr Vector2 kOnDeploy = {200.0f, 283.0f};      // pixels, inside DEPLOY
    constexpr Vector2 kWhereOClosed = {900.0f, 500.0f};  // pixels, off every button
    constexpr Vector2 kLook = {30.0f, 0.0f};             // pixels of mouse movement
    const Vector2 middle = {raylib.screenWidth / 2.0f, raylib.screenHeight / 2.0f};
    struct Case {
        const char* name;
        bool studioOpenedAndClosed;  // by O in the match, the pointer at kWhereOClosed
        bool mouseMoved;             // in the match, after the last capture
        Vector2 pointerAfter;
        bool oneClickDeploys;
    };
    for (const Case c : {Case{"deployed, still", false, false, kOnDeploy, true},
                         Case{"studio closed, still", true, false, kWhereOClosed, false},
                         Case{"deployed, looked about", false, true, middle, false}}) {
        SCOPED_TRACE(c.name);
        ResetDouble();
        GameState s;
        raylib.ClickAt(kOnDeploy.x, kOnDeploy.y);
        ASSERT_TRUE(RunFrame(s));
        ASSERT_FALSE(s.inLobby);
        raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
        ASSERT_TRUE(RunFrame(s));
        ASSERT_EQ(raylib.mousePosition.x, middle.x) << "the capture keeps the pointer in the middle";
        if (c.studioOpenedAndClosed) {
            raylib.Press(KEY_O);
            ASSERT_TRUE(RunFrame(s));
            raylib.mousePosition = kWhereOClosed;
            raylib.Press(KEY_O);
            ASSERT_TRUE(RunFrame(s));
            ASSERT_TRUE(raylib.cursorHidden);
        }
        if (c.mouseMoved) {
            raylib.mouseDelta = kLook;
            ASSERT_TRUE(RunFrame(s));
        }
        s.hp = 0;
        ASSERT_TRUE(RunFrame(s));
        ASSERT_TRUE(s.inLobby);
        EXPECT_FALSE(raylib.cursorHidden);
        EXPECT_EQ(raylib.mousePosition.x, c.pointerAfter.x);
        EXPECT_EQ(raylib.mousePosition.y, c.pointerAfter.y);

        // One click where the pointer stands.
        raylib.mouseDown[MOUSE_BUTTON_LEFT] = raylib.mousePressed[MOUSE_BUTTON_LEFT] = true;
        ASSERT_TRUE(RunFrame(s));
        EXPECT_EQ(!s.inLobby, c.oneClickDeploys)
            << "a click on DEPLOY, and only there, starts the next match";
    }
}

// The studio opened by O shows the free pointer where the player's hand left it, and one click there, without
// a move, is the player's click: on the desktop (XWayland) a pointer raylib moved to the window's middle
// clicked the row drawn there, the backpack's. In the lobby the pointer is free already and stays put; in a
// match a mouse that did not move while captured has it where the capture took it (DEPLOY, or DONE).
TEST_F(FreedCursor, TheStudioOpensWithTheFreePointerWhereTheHandLeftIt) {
    constexpr Vector2 kOnDeploy = {200.0f, 283.0f};   // pixels, inside DEPLOY, off the studio's panel
    constexpr Vector2 kOnBodyRow = {630.0f, 164.0f};  // pixels, the studio's first row
    constexpr Vector2 kOnDone = {630.0f, 428.0f};     // pixels, the studio's DONE
    struct Case {
        const char* name;
        bool inMatch;       // deployed from kOnDeploy, the mouse still since
        bool closedByDone;  // the studio opened in the match and closed by DONE first
        Vector2 pointerAfterO;
        int bodyClicks;
        bool oneClickCloses;
    };
    for (const Case c : {Case{"the lobby", false, false, kOnBodyRow, 1, false},
                         Case{"a match, still since DEPLOY", true, false, kOnDeploy, 0, false},
                         Case{"a match, still since DONE", true, true, kOnDone, 0, true}}) {
        SCOPED_TRACE(c.name);
        ResetDouble();
        GameState s;
        raylib.mousePosition = kOnBodyRow;
        if (c.inMatch) {
            raylib.ClickAt(kOnDeploy.x, kOnDeploy.y);
            ASSERT_TRUE(RunFrame(s));
            ASSERT_FALSE(s.inLobby);
            raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
            ASSERT_TRUE(RunFrame(s));
        }
        if (c.closedByDone) {
            raylib.Press(KEY_O);
            ASSERT_TRUE(RunFrame(s));
            raylib.ClickAt(kOnDone.x, kOnDone.y);
            ASSERT_TRUE(RunFrame(s));
            raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
            ASSERT_TRUE(raylib.cursorHidden) << "DONE captures the cursor again";
            ASSERT_TRUE(RunFrame(s));
        }
        const int bodyBefore = s.bodyType;
        const int backpackBefore = s.backpackColorIndex;
        raylib.ClearRecords();
        raylib.Press(KEY_O);
        ASSERT_TRUE(RunFrame(s));
        ASSERT_TRUE(s.studioOpen);
        EXPECT_FALSE(raylib.cursorHidden);
        EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), c.inMatch ? 1 : 0);
        EXPECT_EQ(raylib.mousePosition.x, c.pointerAfterO.x);
        EXPECT_EQ(raylib.mousePosition.y, c.pointerAfterO.y);

        // One click where the pointer stands.
        raylib.mouseDown[MOUSE_BUTTON_LEFT] = raylib.mousePressed[MOUSE_BUTTON_LEFT] = true;
        ASSERT_TRUE(RunFrame(s));
        EXPECT_EQ(s.bodyType, (bodyBefore + c.bodyClicks) % 2);
        EXPECT_EQ(s.backpackColorIndex, backpackBefore) << "the row in the window's middle";
        EXPECT_EQ(!s.studioOpen, c.oneClickCloses);
    }
}

}  // namespace
