// tests/unit/gunfire_test.cpp
// Automatic fire: the cadence, the recoil, the aim cone and range, damage, kills and their pay.
#include "match/gunfire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

// Puts the player in a match without StartMatch, so there are no bots until a test places its own.
// The player stays at z = 6 with yaw 0, which faces +z: a bot at x = 0 and a larger z is straight
// ahead.
class Gunfire : public GameTest {
protected:
    // The base class resets the raylib double first, and the sounds are then made on that fresh
    // double; the tests count shots and hits by these sounds. The pitch goes from its start-up
    // -0.1 to level, and the records are cleared last so that a test starts with none from the
    // set-up.
    void SetUp() override {
        GameTest::SetUp();
        MakeGameSounds(state);
        state.inLobby = false;
        state.pitch = 0.0f;
        raylib.ClearRecords();
    }
};

// The pitch a test wants the hit test to see, taken back by the recoil the shot adds first.
float PitchBeforeRecoil(const GameState& state, float pitchAtHitTest) {
    // With the carbine's recoil of 0.018, a wanted 0.34 gives 0.322, which the shot raises to 0.34
    // before it looks for a bot. The recoil is read from the selected gun, so gunIndex must be set
    // before the call.
    return pitchAtHitTest - state.guns[state.gunIndex].recoil;
}

// A shot can only fall on a frame, so the interval is rounded up to whole frames and the remainder
// is lost. At 60 frames a second 0.11 s is 6.6 frames, so 7, and 0.06 s is 3.6 frames, so 4. The
// 0.95 s gun needs 57 frames and fires once within the 30.
TEST_F(Gunfire, HeldButtonFiresOnWholeFramesOfTheInterval) {
    struct Case {
        int gunIndex;
        std::vector<int> shotFrames;  // of the first 30 frames at 60 fps
    };
    const Case cases[] = {
        {0, {0, 7, 14, 21, 28}},             // 0.11 s: every 7th frame
        {4, {0, 4, 8, 12, 16, 20, 24, 28}},  // 0.06 s: every 4th frame
        {3, {0}},                            // 0.95 s
    };
    for (const Case& c : cases) {
        state.gunIndex = c.gunIndex;
        // Without this, the cooldown left by the gun before would delay the first shot past frame
        // 0.
        state.fireCooldown = 0.0f;
        raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
        std::vector<int> shotFrames;
        for (int frame = 0; frame < 30; frame++) {
            // The sound count before and after the update tells whether this very frame fired.
            const int before = raylib.TimesPlayed(state.shotSound);
            UpdateGunfire(state, kSixtyFps, false);
            if (raylib.TimesPlayed(state.shotSound) > before) shotFrames.push_back(frame);
        }
        EXPECT_EQ(shotFrames, c.shotFrames) << "row " << c.gunIndex;
    }
}

TEST_F(Gunfire, MinigunKeepsTheFlashLitWhileHeldAndItGoesOutAfter) {
    state.gunIndex = 4;
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    // 120 frames hold 30 shots, on frames 0, 4, 8 and so on to 116. A flash of 0.07 s, the length
    // checked for gun 8 below, just outlasts the four frames between them, 0.067 s.
    for (int frame = 0; frame < 120; frame++) {
        UpdateGunfire(state, kSixtyFps, false);
        ASSERT_GT(state.muzzleFlashTime, 0.0f) << "frame " << frame;
    }
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = false;
    // The last shot came three frames before the release, so five more frames, 0.083 s, are enough
    // for the flash to run out.
    for (int frame = 0; frame < 5; frame++)
        UpdateGunfire(state, kSixtyFps, false);
    EXPECT_LE(state.muzzleFlashTime, 0.0f);
    // Checks that the timer stops once it is spent. One that kept counting down through all five
    // frames would end well below one frame's worth under zero.
    EXPECT_GT(state.muzzleFlashTime, -kSixtyFps) << "the timers settle between -dt and 0";
}

TEST_F(Gunfire, StudioShownHoldsFireButTheTimersRunOn) {
    state.fireCooldown = 0.05f;
    state.muzzleFlashTime = 0.05f;
    raylib.mouseDown[MOUSE_BUTTON_LEFT] = true;
    // Ten frames are 0.167 s and the cooldown lasts only 0.05 s, so the gun is ready again after
    // about three. The held button would fire in the frames left if the studio did not block it.
    for (int frame = 0; frame < 10; frame++)
        UpdateGunfire(state, kSixtyFps, true);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 0);
    EXPECT_LE(state.fireCooldown, 0.0f);
    EXPECT_LE(state.muzzleFlashTime, 0.0f);
}

TEST_F(Gunfire, AMissStillSetsTheCooldownSoundsRecoilsAndFlashes) {
    state.gunIndex = 8;
    // FireShot is called directly and looks at neither the button nor the cooldown; the second
    // call below fires although the first has just set 0.36 s.
    FireShot(state);  // no bots at all
    EXPECT_FLOAT_EQ(state.fireCooldown, 0.36f);
    EXPECT_EQ(raylib.TimesPlayed(state.shotSound), 1);
    EXPECT_EQ(raylib.TimesPlayed(state.hitSound), 0);
    EXPECT_FLOAT_EQ(state.pitch, 0.055f);
    EXPECT_FLOAT_EQ(state.muzzleFlashTime, 0.07f);

    // 0.74 plus the recoil of 0.055 would be 0.795, past the limit of 0.75.
    state.pitch = 0.74f;
    FireShot(state);
    EXPECT_FLOAT_EQ(state.pitch, 0.75f) << "the recoil stops at the upper limit";
}

TEST_F(Gunfire, ABotAtExactlyTheRangeIsHitAndOneFartherIsNot) {
    struct Case {
        int gunIndex;
        float distance;
        bool hit;
    };
    const Case cases[] = {
        {0, 85.0f, true},   {0, 85.01f, false}, {2, 24.0f, true},
        {2, 24.01f, false}, {3, 180.0f, true},  {3, 180.02f, false},
    };
    for (const Case& c : cases) {
        state.gunIndex = c.gunIndex;
        state.pitch = 0.0f;
        // Measured from the player, not from the origin: for 85 the bot stands at z = 91.
        state.enemies = {BotAt(0.0f, state.playerPos.z + c.distance)};
        FireShot(state);
        // Guns 2 and 3 do 110 and 175 damage and kill at once, and a killed bot is put back with
        // 100 hit points. Its health alone would then look like a miss, so a counted kill is a hit
        // too.
        EXPECT_EQ(state.enemies[0].hp < 100.0f || state.kills > 0, c.hit) << c.gunIndex << " " << c.distance;
        state.kills = 0;
    }
}

TEST_F(Gunfire, TheFirstBotInArrayOrderIsHitNotTheNearest) {
    // All three stand within the range of 85 and inside the cone. The first is 60 away and only
    // 0.017 radians off the heading, the second 4 away and dead ahead. The first still takes the
    // 34 damage, and the shot ends with it.
    state.enemies = {BotAt(1.0f, 66.0f), BotAt(0.0f, 10.0f), BotAt(-1.0f, 20.0f)};
    FireShot(state);
    EXPECT_FLOAT_EQ(state.enemies[0].hp, 66.0f);
    EXPECT_FLOAT_EQ(state.enemies[1].hp, 100.0f);
    EXPECT_FLOAT_EQ(state.enemies[2].hp, 100.0f);
    EXPECT_EQ(raylib.TimesPlayed(state.hitSound), 1);
}

TEST_F(Gunfire, ADeadBotInTheConeIsPassedOver) {
    // The dead bot comes first in the array, so it would absorb the shot if health were not
    // checked before a target is chosen.
    state.enemies = {BotAt(0.0f, 20.0f, 0.0f), BotAt(0.0f, 30.0f)};
    FireShot(state);
    EXPECT_FLOAT_EQ(state.enemies[0].hp, 0.0f);
    EXPECT_FLOAT_EQ(state.enemies[1].hp, 66.0f);
}

// The aim is flattened onto the floor, so tilting the view narrows the cone until it closes at about 0.348.
TEST_F(Gunfire, TheConeNarrowsWithThePitchAndClosesBeyondAThirdOfARadian) {
    struct Case {
        float pitchAtHitTest;
        float botAngle;  // radians off the heading, on the floor
        bool hit;
    };
    // Flattened, the aim keeps cos(pitch) of its length, so its dot product with the direction to
    // the bot is cos(pitch) * cos(angle). The limit lies near cos(0.348) = 0.94. A pitch of 0.3
    // with a bot 0.2 off gives 0.955 * 0.980 = 0.936, a miss, though either alone would hit.
    const Case cases[] = {
        {0.0f, 0.0f, true},   {0.0f, 0.34f, true},   {0.0f, -0.34f, true}, {0.0f, 0.36f, false},
        {0.3f, 0.0f, true},   {0.3f, 0.2f, false},   {0.34f, 0.0f, true},  {0.35f, 0.0f, false},
        {-0.34f, 0.0f, true}, {-0.35f, 0.0f, false}, {0.75f, 0.0f, false},
    };
    for (const Case& c : cases) {
        state.pitch = PitchBeforeRecoil(state, c.pitchAtHitTest);
        // A distance of 20 is well within range, so only the angles decide. The bot is new for
        // each case, and one shot of 34 cannot kill it.
        state.enemies = {
            BotAt(20.0f * std::sin(c.botAngle), state.playerPos.z + 20.0f * std::cos(c.botAngle))};
        FireShot(state);
        EXPECT_EQ(state.enemies[0].hp < 100.0f, c.hit)
            << "pitch " << c.pitchAtHitTest << ", bot " << c.botAngle;
    }
}

TEST_F(Gunfire, DamageBringsABotDownInTheRightNumberOfShots) {
    struct Case {
        int gunIndex;
        std::vector<float> hpAfterEachShot;  // the last shot kills and puts the bot back at 100
    };
    const Case cases[] = {
        {0, {66.0f, 32.0f, 100.0f}},  // 100, 66, 32, -2
        {8, {22.0f, 100.0f}},
        {2, {100.0f}},
        {3, {100.0f}},
    };
    for (const Case& c : cases) {
        state.gunIndex = c.gunIndex;
        state.kills = 0;
        state.enemies = {BotAt(0.0f, 16.0f)};
        for (float hpAfter : c.hpAfterEachShot) {
            // Takes out the recoil of earlier shots, so that each shot is fired level.
            state.pitch = 0.0f;
            FireShot(state);
            EXPECT_FLOAT_EQ(state.enemies[0].hp, hpAfter) << "row " << c.gunIndex;
        }
        EXPECT_EQ(state.kills, 1) << "row " << c.gunIndex;
    }
}

TEST_F(Gunfire, AKillPaysAndPutsTheBotBackAtAnAngleOfTheKillCount) {
    struct Case {
        float dx;  // from the player, after the kill
        float dz;
    };
    // The angle is the new kill count in radians, on a circle of radius 36 around the player: dx =
    // 36 * cos(kills) and dz = 36 * sin(kills). The first kill gives 36 * 0.540 = 19.45 and 36 *
    // 0.841 = 30.29.
    const Case respawns[] = {{19.45f, 30.29f}, {-14.98f, 32.73f}};
    // Away from the origin, so that a respawn placed around the origin instead of the player would
    // fail.
    state.playerPos = {3.0f, 0.0f, -2.0f};
    for (int kill = 0; kill < 2; kill++) {
        state.pitch = 0.0f;
        state.enemies = {BotAt(3.0f, 10.0f, 30.0f)};
        // BotAt starts this timer at 0, so a value of its own is needed to see that the respawn
        // leaves it alone.
        state.enemies[0].attackTimer = 0.3f;
        FireShot(state);
        SCOPED_TRACE(testing::Message() << "kill " << kill + 1);
        EXPECT_EQ(state.kills, kill + 1);
        EXPECT_EQ(state.lods, 250 + 25 * (kill + 1));
        const EnemyOperative& bot = state.enemies[0];
        EXPECT_NEAR(bot.x - state.playerPos.x, respawns[kill].dx, 0.01f);
        EXPECT_NEAR(bot.z - state.playerPos.z, respawns[kill].dz, 0.01f);
        // The offsets above are rounded to two decimals, hence their wider tolerance; the radius
        // is exact and is held to a tighter one.
        EXPECT_NEAR(std::hypot(bot.x - state.playerPos.x, bot.z - state.playerPos.z), 36.0f, 1e-4f);
        EXPECT_FLOAT_EQ(bot.hp, 100.0f);
        EXPECT_FLOAT_EQ(bot.attackTimer, 0.3f) << "a put-back bot keeps the rest of its timer";
    }
    EXPECT_EQ(raylib.TimesPlayed(state.hitSound), 2);
}

}  // namespace
