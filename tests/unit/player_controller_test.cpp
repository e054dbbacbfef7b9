// tests/unit/player_controller_test.cpp
// The match clock, mouse look, walking and sprinting, the jump and the gun keys.
#include "match/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

using PlayerController = GameTest;

// The clock is taken down first and stopped at zero. The match is then over if no time is left or
// the hit points are zero or less.
TEST_F(PlayerController, ClockCountsDownToZeroAndReportsTheEnd) {
    struct Case {
        float timeLeft;
        float dt;
        int hp;
        float timeLeftAfter;
        bool over;
    };
    // Exactly zero counts as the end for both values: 0.016 - 0.016 is over, and so are 0 hit
    // points, while 1 still plays on. The clock also counts down in the frame that finds the
    // player dead.
    const Case cases[] = {
        {900.0f, 0.016f, 100, 899.984f, false},
        {0.01f, 0.016f, 100, 0.0f, true},  // never below zero; the match ends in this frame
        {0.016f, 0.016f, 100, 0.0f, true},
        {5.0f, 0.016f, 1, 4.984f, false},
        {5.0f, 0.016f, 0, 4.984f, true},
        {5.0f, 0.016f, -20, 4.984f, true},
    };
    for (const Case& c : cases) {
        state.matchTimeLeft = c.timeLeft;
        state.hp = c.hp;
        EXPECT_EQ(AdvanceMatchClock(state, c.dt), c.over) << c.timeLeft << " s, hp " << c.hp;
        EXPECT_FLOAT_EQ(state.matchTimeLeft, c.timeLeftAfter);
    }
}

// The frame that finds the end is still a whole match frame; the lobby follows in the next one.
TEST_F(PlayerController, EndOfMatchFrameStillUpdatesAndDrawsAsAMatchFrame) {
    struct Case {
        float timeLeft;
        int hpAtFrameStart;
    };
    // These are the ways a match can end: the clock runs out within the frame, or the frame starts
    // with hit points at zero or below.
    for (const Case c : {Case{0.01f, 100}, Case{300.0f, 0}, Case{300.0f, -10}}) {
        ResetDouble();
        GameState s;
        StartMatch(s);
        s.matchTimeLeft = c.timeLeft;
        s.hp = c.hpAtFrameStart;
        // Starting the match makes cursor calls of its own, so the records are cleared to count
        // only what the last frame does.
        raylib.ClearRecords();
        raylib.frameTime = 0.016f;
        raylib.Hold(KEY_W);
        const float botXBefore = s.enemies[0].x;

        EXPECT_TRUE(RunFrame(s));
        SCOPED_TRACE(testing::Message() << c.timeLeft << " s left, hp " << c.hpAtFrameStart);
        // The lobby flag is already set when the frame returns, yet the checks below show that the
        // player and the bots were still updated in it.
        EXPECT_TRUE(s.inLobby);
        EXPECT_EQ(raylib.CountEvents(WindowCall::EnableCursor), 1);
        EXPECT_GT(s.playerPos.z, 6.0f) << "the player still moves in the last frame";
        EXPECT_NE(s.enemies[0].x, botXBefore) << "the bots still move in the last frame";
        EXPECT_EQ(raylib.CountEvents(WindowCall::EndDrawing), 1);

        // The next frame is a lobby frame: nothing of the match moves any more.
        const Vector3 posAfter = s.playerPos;
        RunFrame(s);
        // W is still held, so an unchanged position means that a lobby frame does not run the
        // player's step at all.
        EXPECT_EQ(s.playerPos.z, posAfter.z);
    }
}

TEST_F(PlayerController, ALongFrameAdvancesTheMatchByAFiftiethOfASecondOnly) {
    StartMatch(state);
    // A frame of 0.2 s counts as 0.05 s for the clock, the player and the bots alike. The clock
    // drops to 899.95, the player walks 8.2 * 0.05 = 0.41 and a bot 4.8 * 0.05 = 0.24. This keeps
    // a stall from throwing anyone far across the map.
    raylib.frameTime = 0.2f;
    raylib.Hold(KEY_W);
    const EnemyOperative botBefore = state.enemies[2];
    RunFrame(state);
    EXPECT_FLOAT_EQ(state.matchTimeLeft, 899.95f);
    EXPECT_FLOAT_EQ(state.playerPos.z, 6.0f + 8.2f * 0.05f);
    const EnemyOperative& bot = state.enemies[2];
    const float moved = std::hypot(bot.x - botBefore.x, bot.z - botBefore.z);
    EXPECT_NEAR(moved, 4.8f * 0.05f, 1e-4f);
}

TEST_F(PlayerController, KeysWalkAlongTheHeadingWithoutNormalising) {
    struct Case {
        const char* name;
        std::vector<int> held;
        float yaw;
        float vx;  // units per second
        float vz;  // units per second
    };
    const float diagonalWalk = 8.2f;     // each axis; √2 × 8.2 ≈ 11.6 overall
    const float diagonalSprint = 12.5f;  // each axis; √2 × 12.5 ≈ 17.7 overall
    const Case cases[] = {
        {"W facing +z", {KEY_W}, 0.0f, 0.0f, 8.2f},
        {"S facing +z", {KEY_S}, 0.0f, 0.0f, -8.2f},
        {"A is the left, +x", {KEY_A}, 0.0f, 8.2f, 0.0f},
        {"D is the right, -x", {KEY_D}, 0.0f, -8.2f, 0.0f},
        {"W facing +x", {KEY_W}, 1.5707964f, 8.2f, 0.0f},
        {"W and S cancel", {KEY_W, KEY_S}, 0.0f, 0.0f, 0.0f},
        {"W and A", {KEY_W, KEY_A}, 0.0f, diagonalWalk, diagonalWalk},
        {"W and A sprinting", {KEY_W, KEY_A, KEY_LEFT_SHIFT}, 0.0f, diagonalSprint, diagonalSprint},
        {"W with Left Shift", {KEY_W, KEY_LEFT_SHIFT}, 0.0f, 0.0f, 12.5f},
        {"Right Shift does not sprint", {KEY_W, KEY_RIGHT_SHIFT}, 0.0f, 0.0f, 8.2f},
    };
    const float dt = 0.02f;
    for (const Case& c : cases) {
        // The keys of the case before must be let go, or they would add to the motion of this one.
        ResetDouble();
        GameState s;
        s.yaw = c.yaw;
        for (int key : c.held)
            raylib.Hold(key);
        UpdatePlayer(s, dt, false);
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(s.playerPos.x, c.vx * dt, 1e-5f);
        EXPECT_NEAR(s.playerPos.z, 6.0f + c.vz * dt, 1e-5f);
        // The walk phase follows the resulting motion and not the keys: W and S together leave it
        // at zero. Any motion adds 11 * 0.02 = 0.22, however fast it is.
        const bool moves = c.vx != 0.0f || c.vz != 0.0f;
        EXPECT_FLOAT_EQ(s.walkPhase, moves ? 11.0f * dt : 0.0f) << "the same walk rate when sprinting";
    }
}

TEST_F(PlayerController, MouseTurnsAndTiltsWithinThePitchLimits) {
    struct Case {
        float pitch;
        Vector2 delta;  // pixels
        float yawAfter;
        float pitchAfter;
    };
    // One pixel is 0.0025 radians, so 40 pixels make 0.1, and moving right or down lowers the
    // angle. From 0.7, 100 pixels up would reach 0.95 and are stopped at 0.75. From -0.8, 100
    // pixels down would reach -1.05 and are stopped at -0.85.
    const Case cases[] = {
        {0.0f, {40.0f, 0.0f}, -0.1f, 0.0f},     // right turns right
        {0.0f, {0.0f, -40.0f}, 0.0f, 0.1f},     // up looks up
        {0.75f, {0.0f, -10.0f}, 0.0f, 0.75f},   // already at the upper limit
        {0.7f, {0.0f, -100.0f}, 0.0f, 0.75f},   // stops at the upper limit
        {-0.85f, {0.0f, 10.0f}, 0.0f, -0.85f},  // already at the lower limit
        {-0.8f, {0.0f, 100.0f}, 0.0f, -0.85f},  // stops at the lower limit
    };
    for (const Case& c : cases) {
        GameState s;
        s.pitch = c.pitch;
        raylib.mouseDelta = c.delta;
        UpdatePlayer(s, kSixtyFps, false);
        EXPECT_FLOAT_EQ(s.yaw, c.yawAfter) << c.delta.x;
        EXPECT_FLOAT_EQ(s.pitch, c.pitchAfter) << c.pitch << " " << c.delta.y;
    }
}

TEST_F(PlayerController, StudioShownIgnoresTheMouseButNotTheKeys) {
    raylib.mouseDelta = {100.0f, 100.0f};
    raylib.Hold(KEY_W);
    // The last argument says that the studio is shown. It switches off the mouse look and nothing
    // else in the player's step.
    UpdatePlayer(state, kSixtyFps, true);
    EXPECT_EQ(state.yaw, 0.0f);
    // A new state looks down slightly, at -0.1. The exact comparison shows that the pitch was not
    // touched.
    EXPECT_EQ(state.pitch, -0.1f);
    EXPECT_GT(state.playerPos.z, 6.0f);
}

TEST_F(PlayerController, HoldingSpaceJumpsOnceAndLandsOnTheFloor) {
    raylib.Press(KEY_SPACE);
    UpdatePlayer(state, kSixtyFps, false);
    // The jump sets the speed to 7.8 and gravity takes its share in the same frame. The height
    // then grows by the reduced speed, so the order of these steps shows in both numbers.
    EXPECT_FLOAT_EQ(state.verticalSpeed, 7.8f - 21.0f * kSixtyFps);
    EXPECT_FLOAT_EQ(state.playerPos.y, (7.8f - 21.0f * kSixtyFps) * kSixtyFps);
    raylib.keysPressed.clear();  // Space stays held

    int framesInAir = 1;
    float highest = 0.0f;
    // The limit of 200 frames, far more than a jump takes, ends the loop if the player never comes
    // down.
    while (state.playerPos.y > 0.0f && framesInAir < 200) {
        UpdatePlayer(state, kSixtyFps, false);
        highest = std::max(highest, state.playerPos.y);
        framesInAir++;
    }
    // Landing sets both values to exactly zero. A leftover speed would carry over into the
    // following frames.
    EXPECT_EQ(state.playerPos.y, 0.0f);
    EXPECT_EQ(state.verticalSpeed, 0.0f);
    EXPECT_NEAR(highest, 7.8f * 7.8f / (2.0f * 21.0f), 0.1f);  // about 1.45 units
    // Going up and down takes 2 * 7.8 / 21 = 0.74 s, or about 45 frames. The tolerance covers the
    // whole steps in which the motion is calculated.
    EXPECT_NEAR(framesInAir, 2.0f * 7.8f / 21.0f * 60.0f, 2.0f);

    // Another half second with the key held shows that a jump needs a new press, not just a key
    // that is down.
    for (int i = 0; i < 30; i++)
        UpdatePlayer(state, kSixtyFps, false);
    EXPECT_EQ(state.playerPos.y, 0.0f) << "a held Space does not jump again";
}

TEST_F(PlayerController, APressJumpsWithinTheGroundTolerance) {
    struct Case {
        float height;
        float verticalSpeed;
        bool jumps;
    };
    // A height of 0.01 still counts as standing and 0.011 does not. The speed has no say in it:
    // the second case jumps while falling.
    const Case cases[] = {
        {0.0f, 0.0f, true},
        {0.01f, -1.0f, true},   // just before landing
        {0.011f, 0.0f, false},  // at the top of a tiny hop
        {1.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        GameState s;
        s.playerPos.y = c.height;
        s.verticalSpeed = c.verticalSpeed;
        raylib.Press(KEY_SPACE);
        UpdatePlayer(s, kSixtyFps, false);
        // A jump replaces the speed instead of adding to it, so a fall at -1 also becomes 7.8
        // before gravity is taken off.
        const float expectedSpeed = (c.jumps ? 7.8f : c.verticalSpeed) - 21.0f * kSixtyFps;
        // None of the cases may land in this frame, since landing would clear the speed. The
        // closest is 0.011, which falls by about 0.006 and stays above the floor.
        EXPECT_GT(s.playerPos.y, 0.0f) << c.height;
        EXPECT_FLOAT_EQ(s.verticalSpeed, expectedSpeed) << c.height;
    }
}

TEST_F(PlayerController, GunKeysPickTheirRowsAndTheLastPressedWins) {
    struct Case {
        std::vector<int> pressed;
        int gunIndex;
    };
    const Case cases[] = {
        {{}, 5},
        {{KEY_ONE}, 0},
        {{KEY_TWO}, 8},
        {{KEY_THREE}, 7},
        {{KEY_ONE, KEY_TWO}, 8},
        {{KEY_THREE, KEY_ONE}, 7},  // tested in the order 1, 2, 3, whatever the order of the presses
        {{KEY_TWO, KEY_THREE}, 7},
        {{KEY_ONE, KEY_TWO, KEY_THREE}, 7},
        {{KEY_FOUR}, 5},  // other rows only from the lobby
    };
    for (const Case& c : cases) {
        ResetDouble();
        GameState s;
        // Row 5 belongs to none of the three keys, so it remains only if no key has picked a gun.
        s.gunIndex = 5;
        for (int key : c.pressed)
            raylib.Press(key);
        // Each key is tested on its own and may overwrite the choice of the one before. With 1 and
        // 2 pressed, the row becomes 0 and then 8.
        ReadWeaponHotkeys(s);
        EXPECT_EQ(s.gunIndex, c.gunIndex) << c.pressed.size() << " keys";
    }
}

}  // namespace
