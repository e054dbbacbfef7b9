// tests/unit/enemy_operatives_test.cpp
// The bots: their ring at deploy, the chase, the contact strikes and the put-back after a kill.
#include "match/enemy_operatives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"

namespace {

using EnemyOperatives = GameTest;

// Bot n stands at angle (n - 1) * 0.78 on a circle of radius 30, with x from the cosine and z from
// the sine. Bot 3 is at 1.56 radians, just short of the z axis, which gives x = 30 * cos(1.56) =
// 0.32.
TEST_F(EnemyOperatives, EightBotsStandOnARingAroundTheOriginInSpawnOrder) {
    SpawnEnemies(state);
    ASSERT_EQ(state.enemies.size(), 8u);
    struct Case {
        int id;
        float x;
        float z;
    };
    // Steps of 0.78 radians, not π/4: bot 7 ends short of the full circle.
    for (const Case c :
         {Case{1, 30.0f, 0.0f}, Case{3, 0.32f, 30.00f}, Case{5, -29.99f, 0.65f}, Case{7, -0.97f, -29.98f}}) {
        const EnemyOperative& bot = state.enemies[c.id - 1];
        EXPECT_EQ(bot.id, c.id);
        EXPECT_NEAR(bot.x, c.x, 0.01f) << "bot " << c.id;
        EXPECT_NEAR(bot.z, c.z, 0.01f) << "bot " << c.id;
    }
    for (int i = 0; i < 8; i++) {
        const EnemyOperative& bot = state.enemies[i];
        EXPECT_EQ(bot.id, i + 1);
        // Parity follows the zero-based index, so bot 1 has 0 and bot 2 has 1.
        EXPECT_EQ(bot.slotParity, i & 1);
        EXPECT_EQ(bot.yaw, 0.0f);
        EXPECT_EQ(bot.hp, 100.0f);
        EXPECT_EQ(bot.maxHp, 100.0f);
        EXPECT_EQ(bot.walkPhase, 0.0f);
        EXPECT_EQ(bot.attackTimer, 0.0f);
    }
}

TEST_F(EnemyOperatives, ABotOutOfReachWalksStraightAtThePlayerAndFacesThem) {
    state.playerPos = {0.0f, 0.0f, 6.0f};
    state.enemies = {BotAt(8.0f, 0.0f)};  // dx = -8, dz = 6, d = 10
    const float dt = 0.05f;
    UpdateEnemies(state, dt);
    const EnemyOperative& bot = state.enemies[0];
    // The unit direction is (-8, 6) / 10 = (-0.8, 0.6) and the step is 4.8 * 0.05 = 0.24, so the
    // bot ends at x = 7.808, z = 0.144.
    EXPECT_FLOAT_EQ(bot.x, 8.0f - 0.8f * 4.8f * dt);
    EXPECT_FLOAT_EQ(bot.z, 0.6f * 4.8f * dt);
    // The arguments are dx then dz, so yaw 0 faces +z, as it does for the player.
    EXPECT_FLOAT_EQ(bot.yaw, std::atan2(-8.0f, 6.0f));
    EXPECT_FLOAT_EQ(bot.walkPhase, 7.0f * dt);
    EXPECT_EQ(state.hp, 100);
}

TEST_F(EnemyOperatives, ABotInContactStandsAndStrikesAtOnceThenEveryPeriod) {
    state.playerPos = {0.0f, 0.0f, 6.0f};
    // The limit itself counts as contact: at 1.5 the bot already stands still and strikes.
    state.enemies = {BotAt(1.5f, 6.0f)};  // exactly at the contact distance
    state.enemies[0].yaw = 0.4f;
    state.enemies[0].walkPhase = 3.0f;
    const float dt = 0.03f;  // 0.8 s is 26.7 frames: a strike every 27th frame
    std::vector<int> strikeFrames;
    for (int frame = 0; frame < 60; frame++) {
        const int hpBefore = state.hp;
        UpdateEnemies(state, dt);
        if (state.hp < hpBefore) strikeFrames.push_back(frame);
    }
    // The timer starts at 0, so frame 0 strikes. After 26 more frames 0.78 s have passed and 0.02
    // s are left; the 27th uses them up. Three strikes of 10 take hp from 100 to 70.
    EXPECT_EQ(strikeFrames, (std::vector<int>{0, 27, 54}));
    EXPECT_EQ(state.hp, 70);
    const EnemyOperative& bot = state.enemies[0];
    EXPECT_EQ(bot.x, 1.5f);
    EXPECT_EQ(bot.z, 6.0f);
    // The player is towards -x, yet the heading stays at 0.4: turning belongs to the chase and
    // stops in contact, as does the walk phase.
    EXPECT_EQ(bot.yaw, 0.4f);
    EXPECT_EQ(bot.walkPhase, 3.0f);
}

TEST_F(EnemyOperatives, TheStrikeTimerIsKeptWhileContactIsBroken) {
    state.playerPos = {0.0f, 0.0f, 0.0f};
    state.enemies = {BotAt(5.0f, 0.0f)};
    state.enemies[0].attackTimer = 0.3f;
    const float dt = 0.04f;
    while (state.enemies[0].x > 1.5f) {
        UpdateEnemies(state, dt);
        // This also holds for the frame whose step of 0.192 brings the bot into reach, so the
        // countdown starts only with the next update.
        ASSERT_EQ(state.enemies[0].attackTimer, 0.3f) << "the timer runs only in contact";
    }
    // In contact now: 0.3 s is 7.5 frames, so the strike comes in the 8th frame of contact.
    for (int contactFrame = 1; contactFrame <= 8; contactFrame++) {
        UpdateEnemies(state, dt);
        EXPECT_EQ(state.hp, contactFrame < 8 ? 100 : 90) << "contact frame " << contactFrame;
    }
}

TEST_F(EnemyOperatives, EachBotInContactStrikesOnItsOwnAndJumpingDoesNotHelp) {
    state.playerPos = {0.0f, 2.0f, 0.0f};  // high in a jump
    // On the ground the distances are 1.0, 1.2, about 0.71 and 6.0, so three bots strike for 10
    // each. With the height of 2.0 counted in, none would be within 1.5.
    state.enemies = {BotAt(1.0f, 0.0f), BotAt(0.0f, -1.2f), BotAt(-0.5f, 0.5f), BotAt(6.0f, 0.0f)};
    UpdateEnemies(state, 1.0f / 60.0f);
    EXPECT_EQ(state.hp, 70);
}

TEST_F(EnemyOperatives, HitPointsAreNotClampedAtZero) {
    state.hp = 5;
    state.enemies = {BotAt(0.0f, 6.0f)};
    UpdateEnemies(state, 1.0f / 60.0f);
    // A strike takes its full 10, so code that looks for a dead player cannot rely on hp being
    // exactly 0.
    EXPECT_EQ(state.hp, -5);
}

TEST_F(EnemyOperatives, RespawnMovesOnlyThePositionAndHitPoints) {
    state.playerPos = {-4.0f, 0.0f, 7.0f};
    state.kills = 3;  // already raised for this kill
    EnemyOperative bot = {.id = 6,
                          .slotParity = 1,
                          .x = 1.0f,
                          .z = 2.0f,
                          .yaw = 2.2f,
                          .hp = -8.0f,
                          .maxHp = 100.0f,
                          .walkPhase = 14.0f,
                          .attackTimer = 0.45f};
    RespawnEnemy(state, bot);
    // The bot returns 36 from the player, not from the origin, at an angle of 3 radians that
    // follows the kill count. The count must therefore be raised before the call. Here the bot
    // lands near x = -39.64, z = 12.08.
    EXPECT_FLOAT_EQ(bot.x, -4.0f + 36.0f * std::cos(3.0f));
    EXPECT_FLOAT_EQ(bot.z, 7.0f + 36.0f * std::sin(3.0f));
    EXPECT_EQ(bot.hp, 100.0f);
    EXPECT_EQ(bot.id, 6);
    EXPECT_EQ(bot.slotParity, 1);
    EXPECT_EQ(bot.yaw, 2.2f);
    EXPECT_EQ(bot.maxHp, 100.0f);
    EXPECT_EQ(bot.walkPhase, 14.0f);
    // What is left of the strike timer survives the respawn, so this bot must spend 0.45 s in
    // contact before its next strike.
    EXPECT_EQ(bot.attackTimer, 0.45f);
}

}  // namespace
