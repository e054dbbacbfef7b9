// tests/unit/lobby_screen_test.cpp
// The lobby's title, LODS counter and four buttons, and what a click on each does.
#include "render/lobby_screen.h"

#include <gtest/gtest.h>

#include "draw_checks.h"
#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

// A point inside each button.
constexpr Vector2 kOnMap = {200.0f, 106.0f};
// Each y is the middle of its button: this one spans 138 to 180, so 159. Moving a button in the
// lobby means moving its point here.
constexpr Vector2 kOnGun = {200.0f, 159.0f};
constexpr Vector2 kOnOutfit = {200.0f, 212.0f};
constexpr Vector2 kOnDeploy = {200.0f, 283.0f};
// Drawn only with the overlay, so finding this text among the recorded draws, or not, tells the
// tests whether the studio was shown.
constexpr const char* kStudioTitle = "v1.10 OUTFIT STUDIO [O]";

using LobbyScreen = GameTest;

TEST_F(LobbyScreen, DrawsTitleCounterAndEachButtonUnderItsLabel) {
    // Map, gun and counter are moved off their start-up values, so labels with fixed text would
    // fail.
    state.mapIndex = 2;
    state.gunIndex = 10;
    state.lods = 475;
    DrawLobbyScreen(state);
    const auto& d = raylib.draws;
    // Two texts, then a rectangle and a label for each of four buttons: 2 + 4 * 2 = 10. It is an
    // ASSERT because the checks below index up to d[9].
    ASSERT_EQ(d.size(), 10u);
    ExpectText(d[0], {"VORN ROYALE v1.10 // WINDOWS", 32, 24, 30, {102, 191, 255, 255}});
    // The counter is placed 220 from the right edge of the 1280-wide window, at x = 1060.
    ExpectText(d[1], {"LODS: 475", 1280 - 220, 26, 22, {255, 203, 0, 255}});
    const ExpectedButton buttons[] = {
        {{32, 85, 360, 42}, {22, 30, 46, 255}, {"MAP: ARCTIC BLACKSITE", 46, 97, 17, {255, 255, 255, 255}}},
        {{32, 138, 360, 42}, {22, 30, 46, 255}, {"GUN: S&W .44 MAGNUM", 46, 150, 17, {102, 191, 255, 255}}},
        {{32, 191, 360, 42},
         {28, 36, 54, 255},
         {"CUSTOMIZE OUTFIT / SKIRT [O]", 46, 203, 17, {255, 203, 0, 255}}},
        {{32, 255, 360, 56}, {0, 228, 48, 255}, {"DEPLOY MATCH (15:00)", 88, 272, 20, {0, 0, 0, 255}}},
    };
    // Button i has its rectangle at 2 + 2i and its label right after it. The order matters, since
    // a rectangle drawn second would cover its own label.
    for (int i = 0; i < 4; i++)
        ExpectButton(d[2 + 2 * i], d[3 + 2 * i], buttons[i]);
}

TEST_F(LobbyScreen, LodsCounterKeepsItsDistanceFromTheRightEdgeAndNothingElseMoves) {
    // A wide but low window: the counter should move to 1900 - 220 = 1680, while the deploy button
    // keeps its y of 255 instead of following the bottom edge.
    raylib.screenWidth = 1900;
    raylib.screenHeight = 400;
    DrawLobbyScreen(state);
    EXPECT_EQ(raylib.FindText("LODS: 250")->position.x, 1900.0f - 220.0f);
    EXPECT_EQ(raylib.FindText("VORN ROYALE v1.10 // WINDOWS")->position.x, 32.0f);
    // The rectangles are recorded in drawing order, so index 3 is the deploy button.
    ExpectRect(raylib.DrawsOf(DrawKind::Rectangle)[3].rect, {32, 255, 360, 56});
}

TEST_F(LobbyScreen, EachButtonStepsItsChoiceAndWrapsAround) {
    struct Case {
        const char* what;
        Vector2 at;
        int mapBefore, gunBefore;
        bool studioBefore;
        int mapAfter, gunAfter;
        bool studioAfter;
    };
    // Each row also gives the values that must stay as they were, so a click that reached two
    // buttons would show. The last two rows miss on purpose: y = 132 lies in the gap between the
    // map button, which ends at 127, and the gun button, which starts at 138; x = 400 is past the
    // right edge at 392.
    const Case cases[] = {
        {"next map", kOnMap, 0, 5, false, 1, 5, false},
        {"last map wraps", kOnMap, 4, 5, false, 0, 5, false},
        {"next gun", kOnGun, 2, 0, false, 2, 1, false},
        {"last gun wraps", kOnGun, 2, 11, false, 2, 0, false},
        {"outfit opens", kOnOutfit, 2, 3, false, 2, 3, true},
        {"outfit closes", kOnOutfit, 2, 3, true, 2, 3, false},
        {"between buttons", {200.0f, 132.0f}, 2, 3, false, 2, 3, false},
        {"right of the buttons", {400.0f, 106.0f}, 2, 3, false, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh double and a fresh state for each row, so that no press or choice carries over
        // from the row before.
        ResetDouble();
        GameState s;
        s.mapIndex = c.mapBefore;
        s.gunIndex = c.gunBefore;
        s.studioOpen = c.studioBefore;
        raylib.ClickAt(c.at.x, c.at.y);
        // The screen takes its input while it draws, so this one call both shows the buttons and
        // applies the click.
        DrawLobbyScreen(s);
        EXPECT_EQ(s.mapIndex, c.mapAfter);
        EXPECT_EQ(s.gunIndex, c.gunAfter);
        EXPECT_EQ(s.studioOpen, c.studioAfter);
        EXPECT_TRUE(s.inLobby);
        EXPECT_TRUE(raylib.events.empty()) << "no cursor call";
    }
}

TEST_F(LobbyScreen, DeployStartsTheMatchAndClosesAnOpenStudio) {
    state.studioOpen = true;
    raylib.ClickAt(kOnDeploy.x, kOnDeploy.y);
    // Goes through a whole frame, because the cursor and the overlay are checked as well as the
    // lobby's own state.
    EXPECT_TRUE(RunFrame(state));
    EXPECT_FALSE(state.inLobby);
    EXPECT_FALSE(state.studioOpen);
    EXPECT_TRUE(state.everDeployed);
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1);
    EXPECT_EQ(raylib.FindText(kStudioTitle), nullptr) << "no overlay in the deploy frame";
    // The match starts in the middle of a frame, and that frame must still be ended exactly once.
    EXPECT_EQ(raylib.CountEvents(WindowCall::EndDrawing), 1);
}

TEST_F(LobbyScreen, NewMapAndGunNamesShowFromTheNextFrame) {
    raylib.ClickAt(kOnMap.x, kOnMap.y);
    RunFrame(state);
    // The label shows the map chosen before the click; the new index is seen by the next frame's
    // draw.
    EXPECT_NE(raylib.FindText("MAP: DEAD CITY RUINS"), nullptr);
    // Without this, FindText could find a label from the frame before and pass for the wrong
    // reason.
    raylib.ClearRecords();
    raylib.ClickAt(kOnGun.x, kOnGun.y);
    RunFrame(state);
    EXPECT_NE(raylib.FindText("MAP: VERDANT COMPOUND"), nullptr);
    EXPECT_NE(raylib.FindText("GUN: M4A1 SOPMOD CARBINE"), nullptr);
    raylib.ClearRecords();
    RunFrame(state);
    EXPECT_NE(raylib.FindText("GUN: AK-47 KALASHNIKOV"), nullptr);
}

TEST_F(LobbyScreen, OutfitButtonShowsTheOverlayInTheSameFrameAndHidesItTheSameWay) {
    raylib.ClickAt(kOnOutfit.x, kOnOutfit.y);
    // Unlike the labels, the overlay follows the click at once: whether to show it is decided
    // after the lobby has handled the press.
    RunFrame(state);
    EXPECT_NE(raylib.FindText(kStudioTitle), nullptr);
    raylib.ClearRecords();
    raylib.ClickAt(kOnOutfit.x, kOnOutfit.y);
    RunFrame(state);
    EXPECT_EQ(raylib.FindText(kStudioTitle), nullptr);
    EXPECT_FALSE(state.studioOpen);
}

TEST_F(LobbyScreen, OnlyTheFrameOfThePressCounts) {
    raylib.ClickAt(kOnMap.x, kOnMap.y);
    for (int frame = 0; frame < 5; frame++)
        RunFrame(state);  // held down over the button
    // Five steps would wrap around the five maps back to 0, so 1 can only mean that the press
    // counted once.
    EXPECT_EQ(state.mapIndex, 1);

    // Pressed outside, then dragged over a button while held.
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
    raylib.ClickAt(400.0f, 400.0f);
    RunFrame(state);
    // Only the pointer moves; the button is still down from the press outside, and that must not
    // count as a click on the gun button.
    raylib.mousePosition = kOnGun;
    RunFrame(state);
    EXPECT_EQ(state.gunIndex, 0);
}

}  // namespace
