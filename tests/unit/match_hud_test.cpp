// tests/unit/match_hud_test.cpp
// The match HUD and the close button: what they show, where, and when a click on the button ends the game.
#include "render/match_hud.h"

#include <gtest/gtest.h>

#include "draw_checks.h"
#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

using MatchHud = GameTest;

// The crosshair and the clock hang on the middle of the window, the gun name on its bottom edge,
// and the status line on nothing: its place is the same 20, 20 at each size.
TEST_F(MatchHud, CrosshairClockAndGunNameFollowTheWindowSizeAndTheStatusLineStaysTopLeft) {
    struct Case {
        int width, height;
    };
    // The odd size pins down the rounding. 801 by 599 puts the circle at 400, 299, because the
    // halves are whole-number divisions, the clock at x 400 - 70 = 330 and the gun name at y 559.
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}, Case{801, 599}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The size is set after the reset and the draws are counted from here, so the four
        // expected draws belong to this size alone.
        ResetDouble();
        raylib.screenWidth = c.width;
        raylib.screenHeight = c.height;
        state.gunIndex = 8;
        DrawMatchHud(state);
        const auto& d = raylib.draws;
        // The size must be asserted before the indexing below, which would otherwise read past the
        // end of the list.
        ASSERT_EQ(d.size(), 4u);
        ASSERT_EQ(d[0].kind, DrawKind::Circle);
        EXPECT_EQ(d[0].position.x, static_cast<float>(c.width / 2));
        EXPECT_EQ(d[0].position.y, static_cast<float>(c.height / 2));
        EXPECT_EQ(d[0].radius, 3.0f);
        EXPECT_EQ(Rgba(d[0].color), Rgba({102, 191, 255, 255}));
        ExpectText(d[1], {"HP: 100 | KILLS: 0 | LODS: 250", 20, 20, 22, {255, 255, 255, 255}});
        ExpectText(d[2], {"TIME: 15:00", c.width / 2 - 70, 20, 24, {255, 203, 0, 255}});
        ExpectText(d[3], {"DESERT EAGLE .50 AE", 20, c.height - 40, 20, {102, 191, 255, 255}});
    }
}

TEST_F(MatchHud, StatusLinePrintsNegativeHitPoints) {
    state.hp = -10;
    state.kills = 3;
    state.lods = 325;
    DrawMatchHud(state);
    EXPECT_NE(raylib.FindText("HP: -10 | KILLS: 3 | LODS: 325"), nullptr);
}

TEST_F(MatchHud, ClockShowsWholeMinutesAndSecondsLeft) {
    struct Case {
        float secondsLeft;
        const char* text;
    };
    // The seconds are cut down, not rounded. 900 - 1/60 is about 899.98, whose 899 whole seconds
    // give 14 minutes and 59, and 61.9 gives 1 minute and 01. Single digits are padded with a
    // zero.
    const Case cases[] = {
        {900.0f - 1.0f / 60.0f, "TIME: 14:59"},  // the first match frame
        {61.9f, "TIME: 01:01"},
        {600.0f, "TIME: 10:00"},
        {0.99f, "TIME: 00:00"},
        {0.0f, "TIME: 00:00"},
    };
    for (const Case& c : cases) {
        ResetDouble();
        state.matchTimeLeft = c.secondsLeft;
        DrawMatchHud(state);
        EXPECT_NE(raylib.FindText(c.text), nullptr) << c.text;
    }
}

TEST_F(MatchHud, CloseButtonIsARedSquareWithAnXAtTheTopRight) {
    for (const int width : {1280, 1001}) {
        ResetDouble();
        raylib.screenWidth = width;
        DrawCloseButton();
        const auto& d = raylib.draws;
        ASSERT_EQ(d.size(), 2u);
        ASSERT_EQ(d[0].kind, DrawKind::Rectangle);
        // The square keeps its distance from the right edge: at 1280 it runs from x 1236 to 1268,
        // which leaves 12 pixels, the same as its gap at the top.
        ExpectRect(d[0].rect, {width - 44.0f, 12.0f, 32.0f, 32.0f});
        EXPECT_EQ(Rgba(d[0].color), Rgba({230, 41, 55, 255}));
        ExpectText(d[1], {"X", width - 34, 18, 20, {255, 255, 255, 255}});
    }
}

TEST_F(MatchHud, CloseButtonCountsAPressInsideItOnlyWhileTheCursorIsFree) {
    struct Case {
        const char* what;
        Vector2 at;
        bool pressed;
        bool cursorCaptured;
        bool clicked;
    };
    // The points belong to a window 1280 wide, where the square starts at 1236, 12 and is 32
    // pixels a side. Its left and top edges count as inside, while y 44, the bottom edge, is
    // already outside.
    const Case cases[] = {
        {"pressed inside", {1250.0f, 30.0f}, true, false, true},
        {"top-left corner", {1236.0f, 12.0f}, true, false, true},
        {"just left of it", {1235.0f, 30.0f}, true, false, false},
        {"below it", {1250.0f, 44.0f}, true, false, false},
        {"held, not pressed", {1250.0f, 30.0f}, false, false, false},
        {"captured cursor passing over it", {1250.0f, 30.0f}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDouble();
        raylib.cursorHidden = c.cursorCaptured;
        raylib.mousePosition = c.at;
        // The button is down in each case, so the held case differs from a click by the pressed
        // flag alone.
        raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
        raylib.mousePressed[MOUSE_BUTTON_LEFT] = c.pressed;
        EXPECT_EQ(DrawCloseButton(), c.clicked);
        EXPECT_EQ(raylib.DrawsOf(DrawKind::Rectangle).size(), 1u) << "drawn whatever the cursor";
    }
}

TEST_F(MatchHud, ClickOnTheCloseButtonEndsTheProgramAfterItsFrameIsPresented) {
    raylib.ClickAt(1250.0f, 30.0f);
    // A false result from the frame is what stops the program. The single EndDrawing shows that
    // the click does not cut the frame short.
    EXPECT_FALSE(RunFrame(state));
    EXPECT_EQ(raylib.CountEvents(WindowCall::EndDrawing), 1);
}

TEST_F(MatchHud, FiringInAMatchOverTheButtonGoesOnUntilTheStudioFreesTheCursor) {
    StartMatch(state);
    raylib.ClickAt(1250.0f, 30.0f);  // where the captured cursor has wandered
    EXPECT_TRUE(RunFrame(state));
    // Opening the studio frees the cursor, so the click that was only a shot two frames earlier
    // now reaches the close button.
    raylib.Press(KEY_O);
    EXPECT_TRUE(RunFrame(state));
    raylib.ClickAt(1250.0f, 30.0f);
    EXPECT_FALSE(RunFrame(state));
}

}  // namespace
