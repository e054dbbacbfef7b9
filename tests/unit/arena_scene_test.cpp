// tests/unit/arena_scene_test.cpp
// The cameras of both screens, the arena of a match and the lobby's turning figure.
#include "render/arena_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "draw_checks.h"
#include "game_fixture.h"
#include "render/operative_model.h"
#include "render/vector3_ops.h"
#include "vorn_win_clean.h"

namespace {

// A 7 by 7 floor. The scene is drawn in a fixed order, floor, pillars, cover blocks, bots, player,
// and the tests find a piece by adding these counts up: the first pillar is call 49 and the first
// block, or the first figure when there are no blocks, is call 61.
constexpr int kFloorTiles = 49;
constexpr int kPillars = 12;
constexpr int kFigurePrimitives = 14;  // no skirt, no flash
constexpr float kPi = std::numbers::pi_v<float>;

// Piece indexes within one figure of fourteen primitives.
constexpr int kTorso = 8;
constexpr int kHead = 10;
// The last of the fourteen. A skirt adds a primitive ahead of the gun, so a skirted figure has its
// gun at kGun + 1.
constexpr int kGun = 13;

class ArenaScene : public GameTest {
protected:
    // The draw calls between BeginMode3D and EndMode3D, which the test checks are first and last but one.
    std::vector<DrawCall> DrawInside3D() {
        // Drops what earlier calls recorded, so that a test can draw several times and still index
        // each scene from zero.
        raylib.ClearRecords();
        DrawArenaScene(state);
        const auto& d = raylib.draws;
        // EXPECT rather than ASSERT, because a fatal assertion returns nothing and so cannot be
        // used in a function that returns a value.
        EXPECT_GE(d.size(), 3u);
        EXPECT_EQ(d.front().kind, DrawKind::ClearBackground);
        EXPECT_EQ(d[1].kind, DrawKind::BeginMode3D);
        EXPECT_EQ(d.back().kind, DrawKind::EndMode3D);
        // A copy without the clear, the begin and the end, so index 0 is the first floor tile.
        // Being a copy, it stays valid when the double's record is cleared or drawn into again.
        return {d.begin() + 2, d.end() - 1};
    }
};

TEST_F(ArenaScene, MatchCameraStandsBehindAndRightOfThePlayerAimingAhead) {
    struct Case {
        Vector3 feet;
        float yaw;
        float pitch;
        Vector3 position;
        Vector3 target;
    };
    // The expected values follow one rule: the camera stands 3.6 behind and 0.7 to the right, at
    // feet + 2.15 - 1.3 * pitch, and looks at a point 10 ahead, at feet + 1.6 + 8 * pitch. For the
    // first case that gives 2.15 + 0.13 = 2.28 and 1.6 - 0.8 = 0.8. Yaw 0 faces +z, which puts
    // right at -x; a quarter turn faces +x, with right at +z.
    const Case cases[] = {
        {{0.0f, 0.0f, 6.0f}, 0.0f, -0.1f, {-0.7f, 2.28f, 2.4f}, {0.0f, 0.8f, 16.0f}},      // at deploy
        {{1.0f, 2.0f, 3.0f}, kPi / 2.0f, 0.5f, {-2.6f, 3.5f, 3.7f}, {11.0f, 7.6f, 3.0f}},  // turned, jumping
        {{0.0f, 0.0f, 0.0f}, 0.0f, -0.85f, {-0.7f, 3.255f, -3.6f}, {0.0f, -5.2f, 10.0f}},  // looking down
    };
    for (const Case& c : cases) {
        state.playerPos = c.feet;
        state.yaw = c.yaw;
        state.pitch = c.pitch;
        UpdateMatchCamera(state);
        ExpectNear(state.camera.position, c.position);
        ExpectNear(state.camera.target, c.target);
    }
    ExpectNear(state.camera.up, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(state.camera.fovy, 68.0f);
}

TEST_F(ArenaScene, ClearsToTheMapColourAndLooksThroughTheMatchCamera) {
    state.mapIndex = 4;
    UpdateMatchCamera(state);
    DrawArenaScene(state);
    // The whole record this time, not the trimmed one: call 0 is the clear and call 1 is
    // BeginMode3D, which carries the camera.
    const auto& d = raylib.draws;
    EXPECT_EQ(Rgba(d[0].color), Rgba({12, 10, 26, 255}));
    ExpectNear(d[1].camera.position, state.camera.position);
    ExpectNear(d[1].camera.target, state.camera.target);
}

TEST_F(ArenaScene, FloorIsASevenBySevenCheckerboardWithTheCentreInTheFirstColour) {
    state.mapIndex = 1;
    const auto d = DrawInside3D();
    const MapTheme& map = state.maps[1];
    int tile = 0;
    // x is the outer loop and z the inner one, so a tile's index is (i + 3) * 7 + (j + 3): the
    // centre is 24 and its neighbour towards +x is 31.
    for (int i = -3; i <= 3; i++) {
        for (int j = -3; j <= 3; j++, tile++) {
            SCOPED_TRACE(testing::Message() << "tile " << i << ", " << j);
            ASSERT_EQ(d[tile].kind, DrawKind::Cube);
            // Half a unit down with a height of 1 puts the top of the floor at y = 0, where the
            // figures stand.
            ExpectNear(d[tile].position, {40.0f * i, -0.5f, 40.0f * j});
            ExpectNear(d[tile].size, {40.0f, 1.0f, 40.0f});
            // Compared with 0 and not with 1, since the remainder of a negative odd sum is -1 in
            // C++.
            const bool even = (i + j) % 2 == 0;
            EXPECT_EQ(Rgba(d[tile].color), Rgba(even ? map.floorColorA : map.floorColorB));
        }
    }
    EXPECT_EQ(Rgba(d[24].color), Rgba(map.floorColorA)) << "centre tile";
    EXPECT_EQ(Rgba(d[31].color), Rgba(map.floorColorB)) << "the tile at (40, -0.5, 0)";
}

TEST_F(ArenaScene, TwelvePillarsRingTheCentreTallerOnTheFirstMap) {
    struct Case {
        int mapIndex;
        float height;
    };
    for (const Case c : {Case{0, 16.0f}, Case{1, 7.0f}, Case{4, 7.0f}}) {
        SCOPED_TRACE(c.mapIndex);
        state.mapIndex = c.mapIndex;
        const auto d = DrawInside3D();
        const DrawCall* pillar = &d[kFloorTiles];
        for (int k = 0; k < kPillars; k++) {
            ASSERT_EQ(pillar[k].kind, DrawKind::Cube);
            // Twelve steps of 0.52 radians make 6.24, a little short of a full circle, so the gap
            // between the last pillar and the first is slightly wider than the others.
            const float a = k * 0.52f;
            ExpectNear(pillar[k].position, {28.0f * std::cos(a), c.height / 2.0f, 28.0f * std::sin(a)});
            ExpectNear(pillar[k].size, {7.0f, c.height, 7.0f});
            EXPECT_EQ(Rgba(pillar[k].color), Rgba(state.maps[c.mapIndex].pillarColor));
        }
        // Positions worked out by hand, to check the ring without the loop's own formula. Pillar 3
        // is at 1.56 radians, just short of a quarter turn, hence x = 0.30 and not 0. The looser
        // tolerance covers the rounding to two decimals.
        ExpectNear(pillar[0].position, {28.0f, c.height / 2.0f, 0.0f});
        ExpectNear(pillar[3].position, {0.30f, c.height / 2.0f, 28.00f}, 0.01f);
        ExpectNear(pillar[6].position, {-27.99f, c.height / 2.0f, 0.61f}, 0.01f);
    }
}

TEST_F(ArenaScene, BlocksThenEveryBotInTheBotOutfitThenThePlayerWithTheFlash) {
    state.coverBlocks.push_back({{1.0f, 0.5f, 2.0f}, {2.0f, 1.0f, 0.5f}, {9, 8, 7, 255}});
    state.coverBlocks.push_back({{-3.0f, 0.75f, 4.0f}, {1.0f, 1.5f, 1.0f}, {1, 2, 3, 255}});
    // id, slot parity, x, z, yaw, hp, full hp, walk phase, attack timer; a dead bot is drawn too.
    state.enemies.push_back({1, 0, 5.0f, -7.0f, 0.0f, 0.0f, 100.0f, 1.0f, 0.0f});
    state.enemies.push_back({2, 1, -9.0f, 30.0f, kPi, 100.0f, 100.0f, 0.0f, 0.0f});
    state.playerPos = {0.0f, 1.2f, 6.0f};
    state.muzzleFlashTime = 0.03f;
    state.gunIndex = 0;
    const auto d = DrawInside3D();

    const int blocks = kFloorTiles + kPillars;
    // 61 calls of scenery, 2 blocks, 28 for the bots, 14 for the player and 1 for the flash: 106.
    // It is an ASSERT because the indexing below relies on it.
    ASSERT_EQ(d.size(), blocks + 2u + 2u * kFigurePrimitives + kFigurePrimitives + 1u);
    for (int b = 0; b < 2; b++) {
        const CoverBlock& block = state.coverBlocks[b];
        ASSERT_EQ(d[blocks + b].kind, DrawKind::CubeV);
        ExpectNear(d[blocks + b].position, block.position);
        ExpectNear(d[blocks + b].size, block.size);
        EXPECT_EQ(Rgba(d[blocks + b].color), Rgba(block.color));
    }
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(testing::Message() << "bot " << i);
        const EnemyOperative& bot = state.enemies[i];
        const DrawCall* figure = &d[blocks + 2 + i * kFigurePrimitives];
        // The body rises by up to 0.04 with the walk cycle: phase 0 gives the full 0.04, phase 1
        // about 0.022.
        const float bob = 0.04f * std::fabs(std::cos(bot.walkPhase));
        ExpectNear(figure[kHead].position, {bot.x, 1.64f + bob, bot.z}, 1e-3f);
        EXPECT_EQ(Rgba(figure[kTorso].color), Rgba({0, 117, 44, 255}));
        EXPECT_FLOAT_EQ(figure[kTorso].endRadius, 0.26f);
        EXPECT_EQ(Rgba(figure[0].color), Rgba({80, 80, 80, 255})) << "pants";
        EXPECT_EQ(Rgba(figure[2].color), Rgba({0, 0, 0, 255})) << "shoes";
        EXPECT_EQ(Rgba(figure[kTorso + 1].color), Rgba({80, 80, 80, 255})) << "backpack";
        EXPECT_EQ(Rgba(figure[kTorso + 4].color), Rgba({218, 174, 142, 255})) << "bare arm";
        // The horizontal length from one end of the gun to the other, which does not depend on the
        // bot's heading.
        const Vector3 gun = figure[kGun].end - figure[kGun].position;
        EXPECT_NEAR(std::hypot(gun.x, gun.z), 0.28f, 1e-4f) << "the short gun";
    }
    const DrawCall* player = &d[blocks + 2 + 2 * kFigurePrimitives];
    // 1.68 is the head's 1.64 plus the full bob of a player standing still, on top of the jump
    // height of 1.2.
    ExpectNear(player[kHead].position, {0.0f, 1.2f + 1.68f, 6.0f});
    EXPECT_EQ(d.back().kind, DrawKind::Sphere);
    EXPECT_EQ(Rgba(d.back().color), Rgba({255, 203, 0, 255})) << "the player's muzzle flash";
}

// The calls that DrawOperative3D makes for one figure, recorded on their own.
std::vector<DrawCall> OperativeDrawnWith(float x, float y, float z, float yaw, bool firing, float walkPhase,
                                         int gunIndex, int bodyType, Color shirt, int bottomStyle,
                                         Color bottom, Color shoes, Color backpack) {
    // The double is shared with the scene under test, so its record is set aside, emptied for this
    // one figure and put back afterwards.
    RaylibDouble& raylib = Double();
    const std::vector<DrawCall> before = raylib.draws;
    raylib.draws.clear();
    DrawOperative3D(x, y, z, yaw, firing, walkPhase, gunIndex, bodyType, 0, shirt, bottomStyle, bottom, shoes,
                    backpack);
    std::vector<DrawCall> figure = raylib.draws;
    raylib.draws = before;
    return figure;
}

// Reads as many calls from `drawn` as `expected` holds; the caller makes sure that they exist.
void ExpectSameFigure(const DrawCall* drawn, const std::vector<DrawCall>& expected) {
    for (std::size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(testing::Message() << "primitive " << i);
        EXPECT_EQ(drawn[i].kind, expected[i].kind);
        ExpectNear(drawn[i].position, expected[i].position);
        ExpectNear(drawn[i].end, expected[i].end);
        ExpectNear(drawn[i].size, expected[i].size);
        EXPECT_FLOAT_EQ(drawn[i].radius, expected[i].radius);
        EXPECT_EQ(Rgba(drawn[i].color), Rgba(expected[i].color));
    }
}

// Each figure of a match is the operative posed by its own heading and walk cycle: the bots in their one
// outfit with the short gun, the player in the chosen outfit and gun.
TEST_F(ArenaScene, EveryFigureIsDrawnWithItsOwnHeadingWalkCycleAndOutfit) {
    // Headings, phases and colour indexes all differ, so that a figure drawn with another's
    // values, or with two fields swapped, fails.
    state.enemies.push_back({1, 0, 5.0f, -7.0f, 0.9f, 100.0f, 100.0f, 1.1f, 0.0f});
    state.enemies.push_back({2, 1, -9.0f, 30.0f, -2.3f, 100.0f, 100.0f, 2.6f, 0.0f});
    state.playerPos = {1.5f, 0.4f, 6.0f};
    state.yaw = 0.6f;
    state.walkPhase = 4.2f;
    state.gunIndex = 3;
    state.bodyType = 1;
    state.bottomStyle = 1;
    state.shirtColorIndex = 5;
    state.shoesColorIndex = 2;
    state.backpackColorIndex = 6;
    const auto d = DrawInside3D();

    const DrawCall* figure = &d[kFloorTiles + kPillars];
    for (const EnemyOperative& bot : state.enemies) {
        SCOPED_TRACE(testing::Message() << "bot " << bot.id);
        const auto expected =
            OperativeDrawnWith(bot.x, 0.0f, bot.z, bot.yaw, false, bot.walkPhase, 7, 0, {0, 117, 44, 255}, 0,
                               {80, 80, 80, 255}, {0, 0, 0, 255}, {80, 80, 80, 255});
        ExpectSameFigure(figure, expected);
        figure += expected.size();
    }
    const auto player = OperativeDrawnWith(1.5f, 0.4f, 6.0f, 0.6f, false, 4.2f, 3, 1, {225, 112, 175, 255}, 1,
                                           {34, 40, 52, 255}, {185, 48, 58, 255}, {138, 78, 195, 255});
    // Checked before the comparison, which would otherwise read past the end of the record if the
    // player's figure were short.
    ASSERT_EQ(&d.back() + 1 - figure, static_cast<std::ptrdiff_t>(player.size())) << "the player comes last";
    SCOPED_TRACE("the player");
    ExpectSameFigure(figure, player);
}

TEST_F(ArenaScene, FlashShowsOnlyWhileItsTimeIsAboveZero) {
    // Zero and a timer that has run below zero both give 75 calls; the smallest positive time adds
    // the sphere and gives 76.
    for (const float flashTime : {0.0f, -0.01f, 0.001f}) {
        state.muzzleFlashTime = flashTime;
        const auto d = DrawInside3D();
        EXPECT_EQ(d.size(), kFloorTiles + kPillars + kFigurePrimitives + (flashTime > 0.0f ? 1u : 0u))
            << flashTime;
    }
}

TEST_F(ArenaScene, PlayerWearsTheChosenOutfitWithBottomsAlwaysFromTheFirstEntry) {
    state.shirtColorIndex = 2;
    state.shoesColorIndex = 6;
    state.backpackColorIndex = 3;
    state.bodyType = 1;
    state.gunIndex = 9;
    const auto d = DrawInside3D();
    const DrawCall* player = &d[kFloorTiles + kPillars];
    // The first palette entry, although shirt, shoes and backpack are all set to other indexes.
    EXPECT_EQ(Rgba(player[0].color), Rgba({34, 40, 52, 255}));
    EXPECT_EQ(Rgba(player[2].color), Rgba(state.outfitPalette[6]));
    EXPECT_EQ(Rgba(player[kTorso].color), Rgba(state.outfitPalette[2]));
    EXPECT_EQ(Rgba(player[kTorso + 1].color), Rgba(state.outfitPalette[3]));
    EXPECT_FLOAT_EQ(player[kTorso].endRadius, 0.22f);
    const Vector3 gun = player[kGun].end - player[kGun].position;
    EXPECT_NEAR(std::hypot(gun.x, gun.z), 0.28f, 1e-4f);
}

TEST_F(ArenaScene, LobbyShowsTheDressedFigureTurningOverADarkBackdropWhateverTheMap) {
    state.mapIndex = 3;
    state.bottomStyle = 2;
    // A position that is not the lobby's, so the checks pass only if SetLobbyCamera writes its
    // own.
    state.camera.position = {5.0f, 5.0f, 5.0f};
    SetLobbyCamera(state);
    ExpectNear(state.camera.position, {0.0f, 1.55f, 3.8f});
    ExpectNear(state.camera.target, {0.0f, 1.05f, 0.0f});

    // The figure turns at 0.6 radians a second, so about 2.62 s brings it to a quarter turn.
    raylib.time = (kPi / 2.0f) / 0.6f;  // a quarter turn: facing +x
    DrawLobbyTurntable(state);
    const auto& d = raylib.draws;
    // Clear, begin and end, the fourteen primitives and the skirt: 18 calls.
    ASSERT_EQ(d.size(), 3u + kFigurePrimitives + 1u);  // with the skirt, never a flash
    EXPECT_EQ(Rgba(d[0].color), Rgba({10, 14, 22, 255}));
    ExpectNear(d[1].camera.position, state.camera.position);
    const DrawCall* figure = &d[2];
    ExpectNear(figure[0].position, {0.0f, 0.88f, 0.13f});  // standing still, hips at their highest
    const Vector3 gun = figure[kGun + 1].end - figure[kGun + 1].position;
    // Facing +x, the gun's whole length lies along x and none of it along z, which proves the
    // angle.
    EXPECT_NEAR(gun.x, 0.62f, 1e-3f);
    EXPECT_NEAR(gun.z, 0.0f, 1e-3f);
    EXPECT_EQ(d.back().kind, DrawKind::EndMode3D);
}

TEST_F(ArenaScene, FirstLobbyFrameAfterAMatchHasTheLobbyViewAgain) {
    StartMatch(state);
    // Leaves the match view in the state's camera, so a lobby frame that did not set its own would
    // draw through the old one.
    UpdateMatchCamera(state);
    state.inLobby = true;
    raylib.ClearRecords();
    RunFrame(state);
    ExpectNear(raylib.DrawsOf(DrawKind::BeginMode3D)[0].camera.position, {0.0f, 1.55f, 3.8f});
}

}  // namespace
