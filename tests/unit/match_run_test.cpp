// tests/unit/match_run_test.cpp
// Whole match frames through the real frame code: the order of the steps, the studio's pause and a full
// fifteen-minute match.
#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"
#include "match_script.h"
#include "vorn_win_clean.h"

namespace {

class MatchRun : public GameTest {
protected:
    // The order matters: the base fixture comes first, the sounds must exist before a test asks
    // which one was played, and the records are cleared last so that starting the match leaves
    // nothing in them.
    void SetUp() override {
        GameTest::SetUp();
        MakeGameSounds(state);
        StartMatch(state);
        raylib.ClearRecords();
    }
};

bool Finite(float v) {
    return std::isfinite(v);
}

// Mouse look and fire wait for the studio to close; the clock, the keys, the blocks and the bots do not.
TEST_F(MatchRun, TheStudioPausesOnlyTheLookAndTheGun) {
    // The flag is set directly and not through the O key, so the studio is already open when the
    // frame begins.
    state.studioOpen = true;
    state.pitch = 0.0f;
    const EnemyOperative botBefore = state.enemies[3];
    // At 0.0025 radians a pixel this motion would turn the player by -0.5 and tilt the view by
    // -0.25 if the look were not paused, so the two zero checks below have something to catch.
    raylib.mouseDelta = {200.0f, 100.0f};
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    raylib.Hold(KEY_W);
    raylib.Press(KEY_SPACE);
    raylib.Press(KEY_THREE);
    raylib.Press(KEY_Q);
    RunFrame(state);

    EXPECT_EQ(state.yaw, 0.0f);
    EXPECT_EQ(state.pitch, 0.0f);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_GT(state.playerPos.z, 6.0f);
    EXPECT_GT(state.playerPos.y, 0.0f);
    EXPECT_EQ(state.gunIndex, 7);
    EXPECT_EQ(state.coverBlocks.size(), 1u);
    EXPECT_LT(state.matchTimeLeft, 900.0f);
    EXPECT_NE(state.enemies[3].x, botBefore.x);
}

// Look, then the block, then the gun key, then the shot, then the bots: each sees the steps before it.
TEST_F(MatchRun, EachStepSeesTheFrameStepsBeforeIt) {
    state.pitch = 0.0f;
    // Moving the mouse to the left raises the yaw, hence the minus sign. A quarter turn takes
    // about 628 pixels.
    const float quarterTurnPixels = -1.5707964f / 0.0025f;  // to the left, facing +x
    // The bot stands level with the player on z and 40 units away along +x. A shot along the old
    // heading, +z, would miss it.
    state.enemies[0] = BotAt(40.0f, 6.0f, 90.0f);
    raylib.frameTime = kSixtyFps;
    raylib.mouseDelta = {quarterTurnPixels, 0.0f};
    raylib.Press(KEY_Q);
    raylib.Press(KEY_TWO);
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    RunFrame(state);

    ASSERT_EQ(state.coverBlocks.size(), 1u);
    EXPECT_NEAR(state.coverBlocks[0].position.x, 3.2f, 1e-4f) << "placed along this frame's heading";
    EXPECT_EQ(raylib.TimesPlayed(state.hitSound), 1);
    // The hit takes 78 of the bot's 90 hit points. That is the damage of the gun chosen by key 2,
    // so the key must be read before the shot.
    EXPECT_FLOAT_EQ(state.enemies[0].hp, 12.0f) << "hit by the Desert Eagle picked in this frame";
}

TEST_F(MatchRun, ABotKilledInAFrameAlreadyWalksFromItsNewPlace) {
    state.pitch = 0.0f;
    state.enemies[0] = BotAt(0.0f, 20.0f, 10.0f);
    raylib.frameTime = kSixtyFps;
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    RunFrame(state);

    EXPECT_EQ(state.kills, 1);
    const EnemyOperative& bot = state.enemies[0];
    const float distance = std::hypot(bot.x - state.playerPos.x, bot.z - state.playerPos.z);
    // A killed bot is put back 36 units from the player at once, and the bots' step of the same
    // frame then brings it closer at 4.8 units a second. Had it waited a frame, the distance would
    // be exactly 36.
    EXPECT_NEAR(distance, 36.0f - 4.8f * kSixtyFps, 1e-3f);
    EXPECT_FLOAT_EQ(bot.walkPhase, 7.0f * kSixtyFps);
}

TEST_F(MatchRun, AKillInTheLastFrameStillPays) {
    state.pitch = 0.0f;
    // Less time is left than the frame lasts, so the clock runs out in this frame. The shot is
    // still resolved afterwards and adds 25 to the starting 250 lods.
    state.matchTimeLeft = 0.01f;
    state.enemies[0] = BotAt(0.0f, 20.0f, 10.0f);
    raylib.frameTime = kSixtyFps;
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    RunFrame(state);

    EXPECT_TRUE(state.inLobby);
    EXPECT_EQ(state.kills, 1);
    EXPECT_EQ(state.lods, 275);
}

TEST_F(MatchRun, ContactDamageEndsTheMatchInTheNextFrame) {
    state.hp = 5;
    // The bot is one unit from the player, close enough to touch. Contact costs 10 hit points, and
    // 5 - 10 goes below zero without being clamped.
    state.enemies[0] = BotAt(0.0f, 7.0f, 100.0f);
    RunFrame(state);
    EXPECT_EQ(state.hp, -5);
    // The clock step judges the hit points before the bots deal their damage, so the -5 of this
    // frame is not noticed until the next one.
    EXPECT_FALSE(state.inLobby);
    RunFrame(state);
    EXPECT_TRUE(state.inLobby);
}

TEST_F(MatchRun, FifteenMinutesOfPlayEndInTheLobbyInTheFrameTheClockReachesZero) {
    raylib.frameTime = 0.05f;
    raylib.recording = false;  // 18,000 frames of draw calls are not needed
    MatchScript script;
    int frames = 0;
    int lowestHp = state.hp;
    // The cap on the frames ends the loop with a failed check if the clock ever stops running,
    // instead of hanging the test.
    while (!state.inLobby && frames < 20000) {
        const float timeLeftBefore = state.matchTimeLeft;
        script.Play(raylib, state, frames);
        ASSERT_TRUE(RunFrame(state));
        frames++;
        lowestHp = std::min(lowestHp, state.hp);
        // The comparison works both ways: the match may not end while time is left, as it would on
        // the player's death, and may not go on once the clock is at zero.
        ASSERT_EQ(state.inLobby, state.matchTimeLeft == 0.0f)
            << "frame " << frames << ", " << timeLeftBefore << " s left before it, hp " << state.hp;
    }
    // 900 s in steps of 0.05 s; the single-precision clock's rounding adds a few frames.
    EXPECT_NEAR(frames, 18000, 5);
    EXPECT_GT(lowestHp, 0) << "the script should survive: the match must end by the clock";
    EXPECT_FALSE(raylib.cursorHidden) << "the cursor is freed for the lobby";

    // Killed bots are put back in place, so the number of bots stays the same however many fall.
    ASSERT_EQ(state.enemies.size(), 8u);
    for (const EnemyOperative& bot : state.enemies) {
        EXPECT_TRUE(Finite(bot.x) && Finite(bot.z) && Finite(bot.yaw) && Finite(bot.walkPhase));
        EXPECT_GT(bot.hp, 0.0f);
        EXPECT_LE(bot.hp, 100.0f);
    }
    EXPECT_TRUE(Finite(state.playerPos.x) && Finite(state.playerPos.y) && Finite(state.playerPos.z));
    EXPECT_TRUE(Finite(state.yaw) && Finite(state.pitch));
    EXPECT_GE(state.pitch, -0.85f);
    EXPECT_LE(state.pitch, 0.75f);
    // The script presses keys 1, 2 and 3 and no other gun key, and these pick rows 0, 8 and 7.
    EXPECT_TRUE(state.gunIndex == 0 || state.gunIndex == 7 || state.gunIndex == 8);
    EXPECT_GE(state.mapIndex, 0);
    EXPECT_LT(state.mapIndex, 5);
    EXPECT_GT(state.kills, 100);
    // Each kill pays 25 on top of the starting 250, and nothing in the match spends any, so the
    // two counters must agree to the end.
    EXPECT_EQ(state.lods, 250 + 25 * state.kills);
    // The script counts its own Q presses, one in every 100 frames. Equal numbers mean that each
    // press placed one block and that no block was removed during the match.
    EXPECT_EQ(static_cast<int>(state.coverBlocks.size()), script.blocksPlaced);
}

}  // namespace
