// tests/unit/game_state_test.cpp
#include "game_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game_fixture.h"

namespace {

// raylib's Color is a plain C struct without an equality operator, so the channels are compared
// one by one. Alpha counts too: two colours that differ only in opacity are not the same.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Nothing runs between the fixture's construction and these checks, so they read the defaults of
// GameState itself. Other tests lean on them: the gunfire tests place bots ahead of a player at z
// = 6 with yaw 0, and expect a first kill to raise lods from 250 to 275.
TEST_F(GameTest, StartsInTheLobbyWithEveryStartUpValue) {
    struct Field {
        const char* name;
        double actual;
        double expected;
    };
    // Integers, booleans and floats are all widened to double, so that one loop can check them
    // exactly. The pitch is written -0.1f for that reason: the widened float differs from the
    // double -0.1, and the comparison has no tolerance. A new start-up value needs only a new row.
    const Field fields[] = {
        {"inLobby", static_cast<double>(state.inLobby), 1},
        {"studioOpen", static_cast<double>(state.studioOpen), 0},
        {"everDeployed", static_cast<double>(state.everDeployed), 0},
        {"hp", static_cast<double>(state.hp), 100},
        {"kills", static_cast<double>(state.kills), 0},
        {"lods", static_cast<double>(state.lods), 250},
        {"playerPos.x", state.playerPos.x, 0},
        {"playerPos.y", state.playerPos.y, 0},
        {"playerPos.z", state.playerPos.z, 6},
        {"matchTimeLeft", state.matchTimeLeft, 900},
        {"yaw", state.yaw, 0},
        {"pitch", state.pitch, -0.1f},
        {"verticalSpeed", state.verticalSpeed, 0},
        {"walkPhase", state.walkPhase, 0},
        {"fireCooldown", state.fireCooldown, 0},
        {"muzzleFlashTime", state.muzzleFlashTime, 0},
        {"gunIndex", static_cast<double>(state.gunIndex), 0},
        {"mapIndex", static_cast<double>(state.mapIndex), 0},
        {"bodyType", static_cast<double>(state.bodyType), 0},
        {"bottomStyle", static_cast<double>(state.bottomStyle), 0},
        {"shirtColorIndex", static_cast<double>(state.shirtColorIndex), 1},
        {"shoesColorIndex", static_cast<double>(state.shoesColorIndex), 4},
        {"backpackColorIndex", static_cast<double>(state.backpackColorIndex), 7},
        {"enemies", static_cast<double>(state.enemies.size()), 0},
        {"coverBlocks", static_cast<double>(state.coverBlocks.size()), 0},
        {"camera.up.y", state.camera.up.y, 1},
        {"camera.fovy", state.camera.fovy, 68},
        {"camera.projection", static_cast<double>(state.camera.projection), CAMERA_PERSPECTIVE},
    };
    // A plain EXPECT carries on after a mismatch, so one run names every field that is off.
    for (const Field& f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.name;
}

// The position of a row is the gun's index. The gunfire and lobby tests select guns by number,
// such as 4 for the minigun and 8 for the Desert Eagle, so reordering the table breaks them even
// when each row keeps its numbers.
TEST_F(GameTest, GunTableMatchesTheDesign) {
    struct Row {
        const char* name;
        int damage;
        float fireInterval, range, recoil;
        bool isPistol;
    };
    // Sized by kGunCount rather than by its contents: if the count grows and no row is added here,
    // the extra row is zero-filled and its null name fails the comparison.
    const Row rows[kGunCount] = {
        {"M4A1 SOPMOD CARBINE", 34, 0.11f, 85, 0.018f, false},
        {"AK-47 KALASHNIKOV", 48, 0.15f, 95, 0.032f, false},
        {"BENELLI M4 SHOTGUN", 110, 0.65f, 24, 0.06f, false},
        {"BARRETT M82A1 .50", 175, 0.95f, 180, 0.09f, false},
        {"M134 MINIGUN", 26, 0.06f, 65, 0.014f, false},
        {"HK MP5SD SMG", 28, 0.08f, 55, 0.012f, false},
        {"FN SCAR-H 7.62", 55, 0.18f, 120, 0.035f, false},
        {"GLOCK 18C PISTOL", 22, 0.09f, 42, 0.015f, true},
        {"DESERT EAGLE .50 AE", 78, 0.36f, 65, 0.055f, true},
        {"COLT M1911 .45 ACP", 40, 0.22f, 50, 0.024f, true},
        {"S&W .44 MAGNUM", 90, 0.46f, 75, 0.065f, true},
        {"INTRATEC TEC-9", 25, 0.075f, 38, 0.02f, true},
    };
    for (int i = 0; i < kGunCount; i++) {
        const GunSpec& g = state.guns[i];
        SCOPED_TRACE(i);
        EXPECT_STREQ(g.name, rows[i].name);
        EXPECT_EQ(g.damage, rows[i].damage);
        // Floats are compared exactly, which works because both sides come from the same float
        // literals. A value that was computed at run time would need a tolerance.
        EXPECT_EQ(g.fireInterval, rows[i].fireInterval);
        EXPECT_EQ(g.range, rows[i].range);
        EXPECT_EQ(g.recoil, rows[i].recoil);
        EXPECT_EQ(g.isPistol, rows[i].isPistol);
        // Rows 0 to 6 are long guns and 7 to 11 are pistols, so a new long gun has to go in before
        // row 7, which shifts the index of each pistol.
        EXPECT_EQ(g.isPistol, i > 6) << "the model draws the short gun exactly for the pistols";
    }
}

TEST_F(GameTest, MapTableAndPaletteMatchTheDesign) {
    struct Row {
        const char* name;
        Color background, floorA, floorB, pillar;
    };
    const Row rows[kMapCount] = {
        {"DEAD CITY RUINS", {48, 42, 46, 255}, {52, 50, 54, 255}, {42, 40, 44, 255}, {88, 84, 82, 255}},
        {"VERDANT COMPOUND",
         {95, 155, 215, 255},
         {44, 122, 54, 255},
         {38, 108, 48, 255},
         {145, 148, 152, 255}},
        {"ARCTIC BLACKSITE",
         {175, 205, 230, 255},
         {225, 236, 245, 255},
         {205, 220, 235, 255},
         {120, 145, 170, 255}},
        {"SAHARA OUTPOST",
         {225, 175, 115, 255},
         {205, 162, 96, 255},
         {188, 146, 82, 255},
         {165, 132, 92, 255}},
        {"NEON CYBERYARD", {12, 10, 26, 255}, {20, 22, 38, 255}, {16, 18, 32, 255}, {0, 180, 220, 255}},
    };
    for (int i = 0; i < kMapCount; i++) {
        const MapTheme& m = state.maps[i];
        SCOPED_TRACE(i);
        // Compares the characters, as EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(m.name, rows[i].name);
        EXPECT_TRUE(SameColor(m.backgroundColor, rows[i].background));
        EXPECT_TRUE(SameColor(m.floorColorA, rows[i].floorA));
        EXPECT_TRUE(SameColor(m.floorColorB, rows[i].floorB));
        EXPECT_TRUE(SameColor(m.pillarColor, rows[i].pillar));
    }
    // The outfit fields of GameState are indices into this table. The start-up choices 1, 4 and 7
    // give the blue shirt {46, 98, 168}, the near-white shoes {230, 234, 240} and the gold
    // backpack {214, 164, 58}.
    const Color palette[kOutfitColorCount] = {{34, 40, 52, 255},   {46, 98, 168, 255},   {185, 48, 58, 255},
                                              {52, 138, 78, 255},  {230, 234, 240, 255}, {225, 112, 175, 255},
                                              {138, 78, 195, 255}, {214, 164, 58, 255}};
    for (int i = 0; i < kOutfitColorCount; i++)
        EXPECT_TRUE(SameColor(state.outfitPalette[i], palette[i])) << i;
}

// The three indices are moved off their start-up values, so a function that returned the default
// outfit would fail. Shirt and shoes get different entries, which also shows up a mix-up between
// the two.
TEST_F(GameTest, PlayerWearsThePaletteEntriesOfTheOutfitWithBottomsAlwaysEntryZero) {
    state.shirtColorIndex = 2;
    state.shoesColorIndex = 7;
    state.backpackColorIndex = 0;
    const OutfitColors outfit = PlayerOutfitColors(state);
    EXPECT_TRUE(SameColor(outfit.shirt, {185, 48, 58, 255}));
    // No index was set for the bottoms: they take entry 0 while the shirt is at 2 and the shoes at
    // 7. The backpack matches them here only because its own index was set to 0.
    EXPECT_TRUE(SameColor(outfit.bottom, {34, 40, 52, 255}));
    EXPECT_TRUE(SameColor(outfit.shoes, {214, 164, 58, 255}));
    EXPECT_TRUE(SameColor(outfit.backpack, {34, 40, 52, 255}));
}

}  // namespace
