// src/game_state.h
// The one record of a run: every variable of the game, with the gun, map and outfit tables it plays from.
#pragma once

#include <array>
#include <vector>

#include "cursor_capture.h"
#include "frame_pacing.h"
#include "match/cover_blocks.h"
#include "match/enemy_operatives.h"
#include "raylib.h"

// One row of the weapon table.
struct GunSpec {
    const char* name;    // shown on the HUD and the lobby's GUN button
    int damage;          // hit points taken from the bot a shot hits
    float fireInterval;  // seconds between two shots
    float range;         // world units; a bot farther away cannot be hit
    float recoil;        // radians added to the pitch at every shot
    bool isPistol;       // rows 7 to 11; the model draws the short gun for them
};

// One row of the arena table.
struct MapTheme {
    const char* name;       // shown on the lobby's MAP button
    Color backgroundColor;  // the sky: what a match frame is cleared to
    Color floorColorA;      // floor tiles whose index sum is even, the centre tile among them
    Color floorColorB;      // floor tiles whose index sum is odd
    Color pillarColor;      // the twelve pillars of the ring
};

constexpr int kGunCount = 12;
constexpr int kMapCount = 5;
constexpr int kOutfitColorCount = 8;

// Row = gunIndex.
constexpr std::array<GunSpec, kGunCount> kGunTable{{
    {"M4A1 SOPMOD CARBINE", 34, 0.11f, 85.0f, 0.018f, false},
    {"AK-47 KALASHNIKOV", 48, 0.15f, 95.0f, 0.032f, false},
    {"BENELLI M4 SHOTGUN", 110, 0.65f, 24.0f, 0.06f, false},
    {"BARRETT M82A1 .50", 175, 0.95f, 180.0f, 0.09f, false},
    {"M134 MINIGUN", 26, 0.06f, 65.0f, 0.014f, false},
    {"HK MP5SD SMG", 28, 0.08f, 55.0f, 0.012f, false},
    {"FN SCAR-H 7.62", 55, 0.18f, 120.0f, 0.035f, false},
    {"GLOCK 18C PISTOL", 22, 0.09f, 42.0f, 0.015f, true},
    {"DESERT EAGLE .50 AE", 78, 0.36f, 65.0f, 0.055f, true},
    {"COLT M1911 .45 ACP", 40, 0.22f, 50.0f, 0.024f, true},
    {"S&W .44 MAGNUM", 90, 0.46f, 75.0f, 0.065f, true},
    {"INTRATEC TEC-9", 25, 0.075f, 38.0f, 0.02f, true},
}};

// Row = mapIndex.
constexpr std::array<MapTheme, kMapCount> kMapTable{{
    {"DEAD CITY RUINS", {48, 42, 46, 255}, {52, 50, 54, 255}, {42, 40, 44, 255}, {88, 84, 82, 255}},
    {"VERDANT COMPOUND", {95, 155, 215, 255}, {44, 122, 54, 255}, {38, 108, 48, 255}, {145, 148, 152, 255}},
    {"ARCTIC BLACKSITE",
     {175, 205, 230, 255},
     {225, 236, 245, 255},
     {205, 220, 235, 255},
     {120, 145, 170, 255}},
    {"SAHARA OUTPOST", {225, 175, 115, 255}, {205, 162, 96, 255}, {188, 146, 82, 255}, {165, 132, 92, 255}},
    {"NEON CYBERYARD", {12, 10, 26, 255}, {20, 22, 38, 255}, {16, 18, 32, 255}, {0, 180, 220, 255}},
}};

// The colours an outfit is chosen from. Entry 0 is always the player's bottoms.
constexpr std::array<Color, kOutfitColorCount> kOutfitPalette{{
    {34, 40, 52, 255},
    {46, 98, 168, 255},
    {185, 48, 58, 255},
    {52, 138, 78, 255},
    {230, 234, 240, 255},
    {225, 112, 175, 255},
    {138, 78, 195, 255},
    {214, 164, 58, 255},
}};

constexpr int kBottomsPaletteEntry = 0;
constexpr float kCameraFieldOfViewDegrees = 68.0f;  // vertical

// Every variable of a run, at its start-up value; StartUp makes the two sounds once the audio device is open.
struct GameState {
    // Screens
    bool inLobby = true;        // the lobby is shown instead of the match
    bool studioOpen = false;    // the outfit studio overlay is open
    bool everDeployed = false;  // a match was started in this run; never cleared
    CursorCapture capture;      // the cursor's capture in a match (cursor_capture.h)

    // Frame pacing (frame_pacing.h). A state made without start-up (the tests, the soak) paces nothing.
    FramePacing framePacing = FramePacing::Uncapped;  // the platform's choice, kept by start-up
    int displayRefreshHz = kFallbackRefreshHz;        // frames a second the window's monitor shows
    int pacingWindowFrames = 0;                       // frames counted so far in the current pacing window
    std::array<float, kPacingWindowFrames> pacingFrameSeconds = {};  // their raw frame times, seconds
    int fastPacingWindows = 0;         // fast pacing windows less the others, never below 0
    bool loopWaitsForDisplay = false;  // raylib's frame target is set: the loop waits to the display's rate

    // The player in a match
    int hp = 100;                            // hit points; may go below 0 in the last frames of a match
    int kills = 0;                           // bots killed in the current match
    int lods = 250;                          // the LODS currency; never reset during a run
    Vector3 playerPos = {0.0f, 0.0f, 6.0f};  // the feet; y is the height above the floor
    float matchTimeLeft = 900.0f;            // seconds
    float yaw = 0.0f;                        // radians; heading along (sin yaw, 0, cos yaw)
    float pitch = -0.1f;                     // radians, -0.85 to 0.75; positive looks up
    float verticalSpeed = 0.0f;              // units per second, positive upward
    float walkPhase = 0.0f;                  // radians of the walk cycle; grows while the player moves
    float fireCooldown = 0.0f;               // seconds until the gun may fire again
    float muzzleFlashTime = 0.0f;            // seconds the muzzle flash stays visible

    // Selections and outfit
    int gunIndex = 0;            // row of guns
    int mapIndex = 0;            // row of maps
    int bodyType = 0;            // 0 male, 1 female
    int bottomStyle = 0;         // 0 pants, 1 shorts, 2 pleated skirt
    int shirtColorIndex = 1;     // entry of outfitPalette
    int shoesColorIndex = 4;     // entry of outfitPalette
    int backpackColorIndex = 7;  // entry of outfitPalette

    // Sound effects, made once at start-up
    Sound shotSound = {};
    Sound hitSound = {};

    // The bots and the blocks of the current or last match
    std::vector<EnemyOperative> enemies;
    std::vector<CoverBlock> coverBlocks;

    // Content tables, copied from the constants above and never changed
    std::array<GunSpec, kGunCount> guns = kGunTable;
    std::array<MapTheme, kMapCount> maps = kMapTable;
    std::array<Color, kOutfitColorCount> outfitPalette = kOutfitPalette;

    // The one camera of both screens; position and target are rewritten before every use.
    Camera3D camera = {{0.0f, 0.0f, 0.0f},
                       {0.0f, 0.0f, 0.0f},
                       {0.0f, 1.0f, 0.0f},
                       kCameraFieldOfViewDegrees,
                       CAMERA_PERSPECTIVE};
};

// The four colours the player's operative wears, picked from the palette by the outfit indexes.
struct OutfitColors {
    Color shirt;
    Color bottom;
    Color shoes;
    Color backpack;
};

const GunSpec& CurrentGun(const GameState& state);
const MapTheme& CurrentMap(const GameState& state);
OutfitColors PlayerOutfitColors(const GameState& state);

// Gives back the storage of the match arrays at shutdown: the blocks first, then the bots.
void ReleaseMatchArrays(GameState& state);
