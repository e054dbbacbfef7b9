// tests/unit/cover_blocks_test.cpp
// Q places an unturned block on the floor ahead of the player, free and without limit.
#include "match/cover_blocks.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "vorn_win_clean.h"

namespace {

using CoverBlocks = GameTest;

// The block's centre lies 3.2 ahead along (sin yaw, cos yaw): at yaw 0 the z goes from 6 to 9.2,
// and at a quarter turn the x goes from 2 to 5.2. Its height stays 1.5, half of the block's 3.0,
// so a player 1.2 up in a jump still gets a block that rests on the floor.
TEST_F(CoverBlocks, ABlockStandsOnTheFloorAheadOfThePlayer) {
    struct Case {
        const char* name;
        Vector3 playerPos;
        float yaw;
        Vector3 centre;
    };
    const Case cases[] = {
        {"start pose", {0.0f, 0.0f, 6.0f}, 0.0f, {0.0f, 1.5f, 9.2f}},
        {"facing +x", {2.0f, 0.0f, -1.0f}, 1.5707964f, {5.2f, 1.5f, -1.0f}},
        {"facing -z", {0.0f, 0.0f, 0.0f}, 3.1415927f, {0.0f, 1.5f, -3.2f}},
        {"mid-jump", {0.0f, 1.2f, 6.0f}, 0.0f, {0.0f, 1.5f, 9.2f}},
    };
    for (const Case& c : cases) {
        GameState s;
        s.playerPos = c.playerPos;
        s.yaw = c.yaw;
        PlaceCoverBlock(s);
        ASSERT_EQ(s.coverBlocks.size(), 1u);
        const CoverBlock& block = s.coverBlocks[0];
        SCOPED_TRACE(c.name);
        // x and z depend on the sine and cosine of a rounded angle, so they get a tolerance; the
        // height does not depend on the heading and must match exactly.
        EXPECT_NEAR(block.position.x, c.centre.x, 1e-5f);
        EXPECT_EQ(block.position.y, c.centre.y);
        EXPECT_NEAR(block.position.z, c.centre.z, 1e-5f);
        // Never turned: broad along x, thin along z, whatever the heading.
        EXPECT_EQ(block.size.x, 3.2f);
        EXPECT_EQ(block.size.y, 3.0f);
        EXPECT_EQ(block.size.z, 0.3f);
        EXPECT_EQ(block.color.r, 127);
        EXPECT_EQ(block.color.g, 106);
        EXPECT_EQ(block.color.b, 79);
        EXPECT_EQ(block.color.a, 255);
    }
}

TEST_F(CoverBlocks, OnePerPressAlsoWithTheStudioOpenAndForFree) {
    StartMatch(state);
    raylib.Press(KEY_Q);
    RunFrame(state);
    RunFrame(state);  // Q still held: no new press
    EXPECT_EQ(state.coverBlocks.size(), 1u);

    raylib.Press(KEY_O);  // the studio opens in this frame
    RunFrame(state);
    raylib.Press(KEY_Q);
    RunFrame(state);
    EXPECT_TRUE(state.studioOpen);
    ASSERT_EQ(state.coverBlocks.size(), 2u);
    // Both blocks are placed from the same pose, so a spot that already holds a block does not
    // stop the second one.
    EXPECT_EQ(state.coverBlocks[1].position.z, state.coverBlocks[0].position.z) << "the player did not move";
    EXPECT_EQ(state.lods, 250);
}

TEST_F(CoverBlocks, TheNextDeployClearsTheBlocks) {
    StartMatch(state);
    raylib.Press(KEY_Q);
    RunFrame(state);
    ASSERT_EQ(state.coverBlocks.size(), 1u);
    // Deploys again straight from the running match, without a return to the lobby in between.
    StartMatch(state);
    EXPECT_TRUE(state.coverBlocks.empty());
}

}  // namespace
