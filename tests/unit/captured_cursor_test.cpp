// tests/unit/captured_cursor_test.cpp
// A match with a captured cursor when the capture goes away by itself, as a browser's pointer lock does (Esc,
// another tab): the view and the gun hold still, and the click that takes the capture back is no shot and no
// click on the close button. On the desktop a captured cursor stays captured, and nothing changes there.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

constexpr Vector2 kOnCloseButton = {1250.0f, 30.0f};  // pixels, inside the close button of a 1280-wide window
constexpr Vector2 kMouseMove = {-120.0f, -80.0f};     // pixels: would turn left and look up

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
        GameState page;
        page.captureIsPointerLock = true;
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

TEST_F(CapturedCursor, WithTheCursorCapturedAsOnTheDesktopNothingOfThisRuns) {
    ASSERT_TRUE(raylib.cursorHidden) << "StartMatch captured it";
    const float yaw = state.yaw;
    raylib.ClickAt(kOnCloseButton.x, kOnCloseButton.y);
    raylib.mouseDelta = kMouseMove;
    EXPECT_TRUE(RunFrame(state)) << "a captured cursor passing over the close button clicks nothing";
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 1) << "the press fires at once";
    EXPECT_NE(state.yaw, yaw);
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 0);
    EXPECT_FALSE(state.recaptureClickHeld);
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
    EXPECT_FALSE(state.recaptureClickHeld);
}

}  // namespace
