// tests/unit/outfit_studio_test.cpp
// The outfit studio panel: where it is drawn, what each row says, and what a click on a row or DONE does.
#include "render/outfit_studio.h"

#include <gtest/gtest.h>

#include "draw_checks.h"
#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

// A point inside each row, top to bottom.
constexpr float kRowX = 630.0f;
// The rows start at y 145, 193, 241, 289 and 337 and are 38 high, so each of these values is a
// row's middle: 145 + 19 = 164. DONE starts at 405, is 46 high and has its middle at 428. They
// must move with the layout checked in the first test.
constexpr float kBodyY = 164.0f;
constexpr float kShirtY = 212.0f;
constexpr float kBottomY = 260.0f;
constexpr float kShoesY = 308.0f;
constexpr float kBackpackY = 356.0f;
constexpr float kDoneY = 428.0f;

using OutfitStudio = GameTest;

TEST_F(OutfitStudio, DrawsThePanelThenEachRowUnderItsText) {
    DrawOutfitStudio(state);
    const auto& d = raylib.draws;
    // Two draws for the panel and its frame, one for the title and two for each of the six buttons
    // make 15.
    ASSERT_EQ(d.size(), 15u);
    ASSERT_EQ(d[0].kind, DrawKind::Rectangle);
    ExpectRect(d[0].rect, {420, 85, 420, 390});
    EXPECT_EQ(Rgba(d[0].color), Rgba({14, 18, 28, 242}));
    ASSERT_EQ(d[1].kind, DrawKind::RectangleLines);
    ExpectRect(d[1].rect, {420, 85, 420, 390});
    EXPECT_EQ(Rgba(d[1].color), Rgba({255, 203, 0, 255}));
    ExpectText(d[2], {"v1.10 OUTFIT STUDIO [O]", 440, 102, 22, {255, 203, 0, 255}});
    constexpr Color kRowFill = {24, 32, 48, 255};
    const ExpectedButton rows[] = {
        {{440, 145, 380, 38}, kRowFill, {"BODY: MALE", 455, 155, 16, {255, 255, 255, 255}}},
        {{440, 193, 380, 38}, kRowFill, {"CYCLE SHIRT COLOR", 455, 203, 16, {102, 191, 255, 255}}},
        {{440, 241, 380, 38}, kRowFill, {"BOTTOM: PANTS", 455, 251, 16, {0, 158, 47, 255}}},
        {{440, 289, 380, 38}, kRowFill, {"CYCLE SHOES COLOR", 455, 299, 16, {255, 161, 0, 255}}},
        {{440, 337, 380, 38}, kRowFill, {"CYCLE BACKPACK COLOR", 455, 347, 16, {255, 0, 255, 255}}},
        {{440, 405, 380, 46}, {0, 228, 48, 255}, {"DONE [O]", 585, 418, 18, {0, 0, 0, 255}}},
    };
    // After the three panel draws, button i has its fill at 3 + 2i and its text at 4 + 2i. DONE,
    // with i at 5, takes the last two places, 13 and 14.
    for (int i = 0; i < 6; i++)
        ExpectButton(d[3 + 2 * i], d[4 + 2 * i], rows[i]);
}

TEST_F(OutfitStudio, BodyAndBottomRowsNameTheCurrentChoice) {
    struct Case {
        int bodyType;
        int bottomStyle;
        const char* body;
        const char* bottom;
    };
    const Case cases[] = {
        {0, 0, "BODY: MALE", "BOTTOM: PANTS"},
        {1, 1, "BODY: FEMALE", "BOTTOM: SHORTS"},
        {0, 2, "BODY: MALE", "BOTTOM: PLEATED SKIRT"},
    };
    for (const Case& c : cases) {
        // Without the reset the texts of the case before would still be recorded and could satisfy
        // the search for this one.
        ResetDouble();
        state.bodyType = c.bodyType;
        state.bottomStyle = c.bottomStyle;
        DrawOutfitStudio(state);
        EXPECT_NE(raylib.FindText(c.body), nullptr) << c.body;
        EXPECT_NE(raylib.FindText(c.bottom), nullptr) << c.bottom;
    }
}

TEST_F(OutfitStudio, EachRowStepsItsChoiceAndWrapsAround) {
    struct Case {
        const char* what;
        float y;
        // A pointer to the member lets one loop click all five rows and check the field that each
        // of them changes.
        int GameState::*field;
        int before;
        int after;
    };
    // The three colour rows go from 7 back to 0, the body has two choices and the bottom three.
    // Each click moves one step forward.
    const Case cases[] = {
        {"body to female", kBodyY, &GameState::bodyType, 0, 1},
        {"body back to male", kBodyY, &GameState::bodyType, 1, 0},
        {"shirt", kShirtY, &GameState::shirtColorIndex, 1, 2},
        {"shirt wraps", kShirtY, &GameState::shirtColorIndex, 7, 0},
        {"pants to shorts", kBottomY, &GameState::bottomStyle, 0, 1},
        {"shorts to skirt", kBottomY, &GameState::bottomStyle, 1, 2},
        {"skirt back to pants", kBottomY, &GameState::bottomStyle, 2, 0},
        {"shoes", kShoesY, &GameState::shoesColorIndex, 4, 5},
        {"shoes wrap", kShoesY, &GameState::shoesColorIndex, 7, 0},
        {"backpack", kBackpackY, &GameState::backpackColorIndex, 3, 4},
        {"backpack wraps", kBackpackY, &GameState::backpackColorIndex, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDouble();
        GameState s;
        s.studioOpen = true;
        s.*c.field = c.before;
        // The copy is taken after the starting value is set and before the click, so it shows what
        // the other four choices must still be.
        const GameState untouched = s;
        raylib.ClickAt(kRowX, c.y);
        DrawOutfitStudio(s);
        EXPECT_EQ(s.*c.field, c.after);
        for (int GameState::*other :
             {&GameState::bodyType, &GameState::shirtColorIndex, &GameState::bottomStyle,
              &GameState::shoesColorIndex, &GameState::backpackColorIndex}) {
            if (other != c.field) {
                EXPECT_EQ(s.*other, untouched.*other);
            }
        }
        EXPECT_TRUE(s.studioOpen);
        // Changing clothes must leave the cursor as it is. It stays free for the next click until
        // the panel is closed.
        EXPECT_TRUE(raylib.events.empty()) << "no cursor call";
    }
}

TEST_F(OutfitStudio, ARowShowsItsNewChoiceFromTheNextFrame) {
    raylib.ClickAt(kRowX, kBodyY);
    DrawOutfitStudio(state);
    // The row writes its text from the value it had before the click was applied, so this frame
    // still says MALE although the state already holds 1.
    EXPECT_NE(raylib.FindText("BODY: MALE"), nullptr);
    EXPECT_EQ(state.bodyType, 1);
}

TEST_F(OutfitStudio, DoneClosesThePanelAndCapturesTheCursorOnlyInAMatch) {
    // The lobby is worked with the mouse, so closing the panel there must leave the cursor free. A
    // match needs it captured again for the mouse look.
    for (const bool inLobby : {true, false}) {
        SCOPED_TRACE(inLobby ? "lobby" : "match");
        ResetDouble();
        GameState s;
        s.inLobby = inLobby;
        s.studioOpen = true;
        raylib.ClickAt(kRowX, kDoneY);
        DrawOutfitStudio(s);
        EXPECT_FALSE(s.studioOpen);
        EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), inLobby ? 0 : 1);
        EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), 0);
    }
}

TEST_F(OutfitStudio, PanelIsGoneTheFrameAfterDoneInAMatch) {
    StartMatch(state);
    state.studioOpen = true;
    raylib.ClickAt(kRowX, kDoneY);
    RunFrame(state);
    // The panel is still complete in the frame of the click, because the flag is cleared while the
    // panel is being drawn.
    EXPECT_NE(raylib.FindText("DONE [O]"), nullptr) << "drawn in the frame of the click";
    // The records must be emptied between the two frames, or the search below would find the text
    // of the first one.
    raylib.ClearRecords();
    RunFrame(state);
    EXPECT_EQ(raylib.FindText("DONE [O]"), nullptr);
}

}  // namespace
