// tests/unit/frame_loop_test.cpp
// The shell's part of every frame: the close request, full screen, the studio key and the deploy action.
#include "vorn_win_clean.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "match/cover_blocks.h"

namespace {

using FrameLoop = GameTest;

TEST_F(FrameLoop, StartUpOpensTheResizableMultisampledWindowWithoutAnExitKeyThenMakesTheTwoSounds) {
    // The reset double already stands at 1280 by 720, so the size is zeroed first; the checks
    // below then pass only if StartUp itself asks raylib for that size.
    raylib.screenWidth = 0;
    raylib.screenHeight = 0;
    ASSERT_TRUE(StartUp(state, FramePacing::ToDisplay));
    // 0x64 is 0x20 for multisampling, 0x04 for the resizable window and 0x40 for vertical sync.
    // The last bit is there because the pacing is ToDisplay.
    EXPECT_EQ(raylib.configFlags, 0x64u) << "4x multisampling hint, a resizable window and vertical sync";
    EXPECT_EQ(raylib.screenWidth, 1280);
    EXPECT_EQ(raylib.screenHeight, 720);
    EXPECT_EQ(raylib.windowTitle, "VORN ROYALE v1.10 // WINDOWS EDITION");
    EXPECT_EQ(raylib.exitKey, 0) << "Esc must not close the window";
    using enum WindowCall;
    // The order matters to raylib: the multisampling hint counts only if it is set before the
    // window is made, and InitWindow makes Esc the exit key again, so SetExitKey has to come after
    // it.
    EXPECT_EQ(raylib.CallsOf({SetConfigFlags, InitWindow, SetExitKey, InitAudioDevice}),
              (std::vector{SetConfigFlags, InitWindow, SetExitKey, InitAudioDevice}));
    // An ASSERT, because the lines below index both waves. At 22050 samples a second, 0.12 s gives
    // 2646 samples and 0.06 s gives 1323.
    ASSERT_EQ(raylib.loadedWaves.size(), 2u);
    EXPECT_EQ(raylib.loadedWaves[0].size(), 2646u);  // the shot, 0.12 s
    EXPECT_EQ(raylib.loadedWaves[1].size(), 1323u);  // the hit, 0.06 s
    EXPECT_EQ(state.shotSound.frameCount, 2646u);
    EXPECT_EQ(state.hitSound.frameCount, 1323u);
}

TEST_F(FrameLoop, ShutDownClosesTheAudioDeviceThenTheWindowThenGivesBackTheArrays) {
    // A running match with a block placed comes first, so that the arrays have been in use before
    // they are given back.
    StartMatch(state);
    PlaceCoverBlock(state);
    ShutDown(state);
    EXPECT_EQ(raylib.CallsOf({WindowCall::CloseAudioDevice, WindowCall::CloseWindow}),
              (std::vector{WindowCall::CloseAudioDevice, WindowCall::CloseWindow}));
    // Capacity is checked and not size, because a cleared vector has size 0 yet still holds its
    // memory.
    EXPECT_EQ(state.enemies.capacity(), 0u);
    EXPECT_EQ(state.coverBlocks.capacity(), 0u);
}

// Atomic because CallWithin can return while the call it was given still runs, which takes a
// second thread: the flag may be written on one thread and read on another.
std::atomic<bool> quickCallMade = false;

void QuickCall() {
    quickCallMade = true;
}

// As a close of an audio device whose sound server died: it takes far longer than anyone waits for it.
void CallThatHangs() {
    // Five seconds lies well beyond both the 0.1 s deadline and the 2 s bound of the test that
    // uses it. The function touches no shared data, since it may still be sleeping after that test
    // has ended.
    std::this_thread::sleep_for(std::chrono::seconds(5));
}

TEST(CallWithin, ACallThatReturnsInTimeHasBeenMadeWhenItReturnsTrue) {
    EXPECT_TRUE(CallWithin(QuickCall, 5.0f));
    EXPECT_TRUE(quickCallMade);
}

TEST(CallWithin, ACallThatHangsIsLeftBehindAtTheDeadline) {
    // The steady clock never jumps when the system time is changed, so the measured wait can be
    // trusted on both sides.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(CallWithin(CallThatHangs, 0.1f));
    const std::chrono::duration<float> waited = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the deadline was waited out. The upper bound leaves a busy
    // machine 1.9 s of slack and still lies below the 5 s sleep, so waiting for the call to end
    // would fail.
    EXPECT_GE(waited.count(), 0.1f);
    EXPECT_LT(waited.count(), 2.0f) << "waited far past the deadline";
}

TEST_F(FrameLoop, CloseRequestEndsTheLoopBeforeAnyDrawing) {
    raylib.closeRequested = true;
    EXPECT_FALSE(RunFrame(state));
    EXPECT_EQ(raylib.CountEvents(WindowCall::BeginDrawing), 0);
}

TEST_F(FrameLoop, LobbyFramesRunUntilAskedToClose) {
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(RunFrame(state));
    EXPECT_EQ(raylib.CountEvents(WindowCall::BeginDrawing), 3);
    EXPECT_EQ(raylib.CountEvents(WindowCall::EndDrawing), 3);
    EXPECT_TRUE(state.inLobby);
}

TEST_F(FrameLoop, ShiftFTogglesFullScreenOnEveryScreenWithEitherShift) {
    for (int shift : {KEY_LEFT_SHIFT, KEY_RIGHT_SHIFT}) {
        raylib.Hold(shift);
        raylib.Press(KEY_F);
        RunFrame(state);
        // Left Shift is let go before the second turn, so that turn proves right Shift works
        // alone.
        raylib.Release(shift);
        raylib.Release(KEY_F);
    }
    // The double is not reset between the turns, so the count adds up: one toggle for each Shift
    // in the lobby, then a third in the match below.
    EXPECT_EQ(raylib.CountEvents(WindowCall::ToggleFullscreen), 2);

    StartMatch(state);
    raylib.Hold(KEY_LEFT_SHIFT);
    raylib.Press(KEY_F);
    RunFrame(state);
    EXPECT_EQ(raylib.CountEvents(WindowCall::ToggleFullscreen), 3);
}

TEST_F(FrameLoop, FWithoutShiftDoesNothing) {
    raylib.Press(KEY_F);
    RunFrame(state);
    EXPECT_EQ(raylib.CountEvents(WindowCall::ToggleFullscreen), 0);
}

TEST_F(FrameLoop, EscLeavesFullScreenOnlyBeforeTheFirstDeploy) {
    struct Case {
        bool everDeployed;
        bool fullscreen;
        bool leaves;
    };
    // The cases are full screen before any deploy, which Esc leaves; a plain window, which must
    // not be switched to full screen; and full screen after a deploy, which Esc must leave alone.
    for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
        ResetDouble();
        GameState s;
        s.everDeployed = c.everDeployed;
        raylib.fullscreen = c.fullscreen;
        raylib.Press(KEY_ESCAPE);
        EXPECT_TRUE(RunFrame(s)) << "Esc never closes the window";
        EXPECT_EQ(raylib.fullscreen, c.fullscreen && !c.leaves) << c.everDeployed << c.fullscreen;
    }
}

// raylib on Linux gives the title bar back only after asking for the window's old size on leaving full
// screen, and GNOME's mutter then fits the title bar into that size: the game gives it back first, by Shift+F
// and by Esc.
TEST_F(FrameLoop, LeavingFullScreenGivesTheTitleBarBackBeforeRaylibAsksForTheOldSize) {
    using enum WindowCall;
    for (const int leaveKey : {KEY_F, KEY_ESCAPE}) {
        ResetDouble();
        GameState s;
        raylib.Hold(KEY_LEFT_SHIFT);
        raylib.Press(KEY_F);
        RunFrame(s);
        raylib.Release(KEY_LEFT_SHIFT);
        raylib.Release(KEY_F);
        ASSERT_TRUE(raylib.fullscreen);
        // Full screen is entered by the real key, so that the double takes the title bar away as
        // raylib on Linux does. Without this state there would be nothing to give back, and the
        // check of the order would mean nothing.
        ASSERT_TRUE(IsWindowState(FLAG_WINDOW_UNDECORATED));
        // Shift was released after entering. F needs it again to leave, while Esc is tested
        // without it.
        if (leaveKey == KEY_F) raylib.Hold(KEY_LEFT_SHIFT);
        raylib.Press(leaveKey);
        RunFrame(s);
        EXPECT_FALSE(raylib.fullscreen) << leaveKey;
        // The first toggle enters and has no ClearWindowState before it. The second one leaves,
        // and the title bar must come back just ahead of it.
        EXPECT_EQ(raylib.CallsOf({ToggleFullscreen, ClearWindowState}),
                  (std::vector{ToggleFullscreen, ClearWindowState, ToggleFullscreen}))
            << "given back on leaving only, before raylib leaves; key " << leaveKey;
    }

    // raylib on Windows and in a browser leaves the title bar alone, and in a browser it warns of any change
    // to it.
    ResetDouble();
    GameState s;
    raylib.fullscreenTakesTitleBar = false;
    raylib.Hold(KEY_LEFT_SHIFT);
    // The first press enters full screen and the second leaves it, with Shift held throughout.
    for (int press = 0; press < 2; press++) {
        raylib.Press(KEY_F);
        RunFrame(s);
    }
    EXPECT_EQ(raylib.CountEvents(ToggleFullscreen), 2);
    EXPECT_EQ(raylib.CountEvents(ClearWindowState), 0);
}

TEST_F(FrameLoop, EscAfterTheFirstDeployIsIgnoredEvenBackInTheLobby) {
    StartMatch(state);
    // Set by hand to stand for a return to the lobby. The deploy has already set everDeployed, and
    // that flag decides about Esc, not the screen shown.
    state.inLobby = true;
    raylib.fullscreen = true;
    raylib.Press(KEY_ESCAPE);
    RunFrame(state);
    EXPECT_TRUE(raylib.fullscreen);
}

TEST_F(FrameLoop, OKeyFlipsTheStudioWithItsCursorCall) {
    struct Case {
        bool inLobby;
        bool studioOpenBefore;
        int enableCalls;
        int disableCalls;
    };
    const Case cases[] = {
        {true, false, 0, 0},   // lobby: the cursor is free already, and the pointer stays where it is
        {true, true, 0, 0},    // lobby: closing leaves it free
        {false, false, 1, 0},  // match: opening frees the captured cursor for the panel
        {false, true, 0, 1},   // match: closing captures it again
    };
    for (const Case& c : cases) {
        ResetDouble();
        GameState s;
        s.inLobby = c.inLobby;
        s.studioOpen = c.studioOpenBefore;
        // The case's fields are set directly and not through StartMatch, so the double has to be
        // told the matching cursor state. Only the third case, a match with the studio closed,
        // starts with the cursor hidden.
        raylib.cursorHidden =
            !c.inLobby && !c.studioOpenBefore;  // a match without the studio has it captured
        raylib.Press(KEY_O);
        RunFrame(s);
        SCOPED_TRACE(testing::Message() << "inLobby " << c.inLobby << " open " << c.studioOpenBefore);
        EXPECT_EQ(s.studioOpen, !c.studioOpenBefore);
        // Both counts are checked in each case, so a call in the wrong direction, or a needless
        // one in the lobby, fails too.
        EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), c.enableCalls);
        EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), c.disableCalls);
    }
}

TEST_F(FrameLoop, StartMatchSetsExactlyTheDeployFieldsAndKeepsTheRest) {
    GameState before;
    before.inLobby = true;
    before.studioOpen = true;
    // The values differ on purpose from what a deploy sets, such as hp -20 against 100 and kills 9
    // against 0, so a field the deploy forgets shows up. The fields it must keep are all nonzero,
    // so clearing one by mistake shows up as well. A new field of GameState belongs in one of the
    // two groups of checks below.
    before.hp = -20;
    before.kills = 9;
    before.lods = 475;
    before.matchTimeLeft = 0.0f;
    before.playerPos = {12.0f, 1.5f, -3.0f};
    before.yaw = 2.5f;
    before.pitch = 0.3f;
    before.verticalSpeed = 3.0f;
    before.walkPhase = 40.0f;
    before.fireCooldown = 0.05f;
    before.muzzleFlashTime = 0.02f;
    before.gunIndex = 10;
    before.mapIndex = 3;
    before.bodyType = 1;
    before.bottomStyle = 2;
    before.shirtColorIndex = 5;
    before.shoesColorIndex = 6;
    before.backpackColorIndex = 2;
    before.coverBlocks.resize(5);
    before.enemies.resize(8);
    const auto enemyStorage = before.enemies.capacity();

    // The match starts on a copy, which leaves `before` untouched as the record to compare with.
    state = before;
    StartMatch(state);

    // Set by the deploy.
    EXPECT_FALSE(state.inLobby);
    EXPECT_FALSE(state.studioOpen);
    EXPECT_TRUE(state.everDeployed);
    EXPECT_EQ(state.hp, 100);
    EXPECT_EQ(state.kills, 0);
    EXPECT_EQ(state.matchTimeLeft, 900.0f);
    EXPECT_EQ(state.playerPos.x, 0.0f);
    EXPECT_EQ(state.playerPos.y, 0.0f);
    EXPECT_EQ(state.playerPos.z, 6.0f);
    EXPECT_TRUE(state.coverBlocks.empty());
    EXPECT_GE(state.enemies.capacity(), enemyStorage) << "the storage is kept";
    EXPECT_EQ(raylib.CountEvents(WindowCall::DisableCursor), 1);

    // Kept from the lobby and the last match.
    EXPECT_EQ(state.lods, before.lods);
    // Exact comparison of floats is right here: the values are carried over and never recomputed.
    EXPECT_EQ(state.yaw, before.yaw);
    EXPECT_EQ(state.pitch, before.pitch);
    EXPECT_EQ(state.verticalSpeed, before.verticalSpeed);
    EXPECT_EQ(state.walkPhase, before.walkPhase);
    EXPECT_EQ(state.fireCooldown, before.fireCooldown);
    EXPECT_EQ(state.muzzleFlashTime, before.muzzleFlashTime);
    EXPECT_EQ(state.gunIndex, before.gunIndex);
    EXPECT_EQ(state.mapIndex, before.mapIndex);
    EXPECT_EQ(state.bodyType, before.bodyType);
    EXPECT_EQ(state.bottomStyle, before.bottomStyle);
    EXPECT_EQ(state.shirtColorIndex, before.shirtColorIndex);
    EXPECT_EQ(state.shoesColorIndex, before.shoesColorIndex);
    EXPECT_EQ(state.backpackColorIndex, before.backpackColorIndex);
}

TEST_F(FrameLoop, FirstMatchFrameFollowsTheDeployFrame) {
    StartMatch(state);
    // Drops what the deploy recorded, so the counts below belong to the single frame that follows.
    raylib.ClearRecords();
    EXPECT_TRUE(RunFrame(state));
    EXPECT_FALSE(state.inLobby);
    EXPECT_EQ(raylib.CountEvents(WindowCall::BeginDrawing), 1);
    EXPECT_EQ(raylib.CountEvents(WindowCall::EndDrawing), 1);
}

// Where a text was drawn in the frame's recording; -1 when it was not.
int DrawIndexOf(const RaylibDouble& raylib, const std::string& text) {
    const DrawCall* found = raylib.FindText(text);
    // The found call is an element of `draws`, so the distance from the start of the array is its
    // place in the drawing order. A later call lies on top of an earlier one.
    return found == nullptr ? -1 : static_cast<int>(found - raylib.draws.data());
}

TEST_F(FrameLoop, TheStudioLiesOverTheScreenItOpensOnAndUnderTheCloseButton) {
    struct Case {
        bool inLobby;
        const char* screenText;  // drawn by the lobby screen or the match HUD
    };
    for (const Case c :
         {Case{true, "VORN ROYALE v1.10 // WINDOWS"}, Case{false, "HP: 100 | KILLS: 0 | LODS: 250"}}) {
        ResetDouble();
        GameState s;
        if (!c.inLobby) StartMatch(s);
        // Opened only after StartMatch, because a deploy closes the studio.
        s.studioOpen = true;
        raylib.ClearRecords();
        RunFrame(s);
        SCOPED_TRACE(c.screenText);
        ASSERT_FALSE(raylib.draws.empty());
        EXPECT_EQ(raylib.draws[0].kind, DrawKind::ClearBackground) << "the 3D scene clears the frame first";
        const int screen = DrawIndexOf(raylib, c.screenText);
        const int studio = DrawIndexOf(raylib, "v1.10 OUTFIT STUDIO [O]");
        const int closeButton = DrawIndexOf(raylib, "X");
        // Index 0 is the clear, so the screen's text must come after it, which also rules out the
        // -1 of a missing text. The next two checks build on this: a missing studio title or close
        // button would give -1 and break the rising order.
        EXPECT_LT(0, screen);
        EXPECT_LT(screen, studio);
        EXPECT_LT(studio, closeButton);
        EXPECT_EQ(closeButton, static_cast<int>(raylib.draws.size()) - 1) << "the close button is drawn last";
    }
}

}  // namespace
