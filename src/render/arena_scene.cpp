// src/render/arena_scene.cpp
// The over-the-shoulder match camera, the arena around the player, and the lobby's turning figure.
#include "render/arena_scene.h"

#include <cmath>

#include "game_state.h"
#include "render/operative_model.h"
#include "render/vector3_ops.h"

namespace {

// Match camera, relative to the player's feet
constexpr float kCameraBehind = 3.6f;        // units
constexpr float kCameraToTheRight = 0.7f;    // units, away from the figure's gun arm
constexpr float kCameraHeight = 2.15f;       // units at pitch 0
constexpr float kCameraDropPerPitch = 1.3f;  // units per radian of pitch
constexpr float kAimAhead = 10.0f;           // units
constexpr float kAimHeight = 1.6f;           // units at pitch 0
constexpr float kAimRisePerPitch = 8.0f;     // units per radian of pitch

// Floor: a 7 by 7 checkerboard of boxes whose top face is at height 0
constexpr int kFloorTilesFromCentre = 3;     // tiles on each side of the centre tile
constexpr float kFloorTileSize = 40.0f;      // units, width and length
constexpr float kFloorTileThickness = 1.0f;  // units

// Pillars: a ring of unturned boxes
constexpr int kPillarCount = 12;
constexpr float kPillarAngleStep = 0.52f;   // radians; a little short of a twelfth of a turn
constexpr float kPillarRingRadius = 28.0f;  // units
constexpr float kPillarFootprint = 7.0f;    // units, width and length
constexpr float kTallPillarHeight = 16.0f;  // units, map row 0
constexpr float kPillarHeight = 7.0f;       // units, every other map
constexpr int kTallPillarMapIndex = 0;

// The bots' outfit, the same for all of them
constexpr int kBotGunIndex = 7;  // the short gun
constexpr int kBotBodyType = 0;
constexpr int kBotBottomStyle = 0;
constexpr Color kBotShirtColor = {0, 117, 44, 255};
constexpr Color kBotBottomColor = {80, 80, 80, 255};
constexpr Color kBotShoesColor = {0, 0, 0, 255};
constexpr Color kBotBackpackColor = {80, 80, 80, 255};

constexpr int kBareSleeveStyle = 0;  // every figure of the game shows a bare arm

// Lobby
constexpr Vector3 kLobbyCameraPosition = {0.0f, 1.55f, 3.8f};
constexpr Vector3 kLobbyCameraTarget = {0.0f, 1.05f, 0.0f};
constexpr Color kLobbyBackdropColor = {10, 14, 22, 255};
constexpr float kTurntableRadiansPerSecond = 0.6f;

// The player's operative in the chosen gun and outfit.
void DrawPlayerOperative(const GameState& state, Vector3 feet, float yaw, bool firing, float walkPhase) {
    const OutfitColors outfit = PlayerOutfitColors(state);
    DrawOperative3D(feet.x, feet.y, feet.z, yaw, firing, walkPhase, state.gunIndex, state.bodyType,
                    kBareSleeveStyle, outfit.shirt, state.bottomStyle, outfit.bottom, outfit.shoes,
                    outfit.backpack);
}

void DrawFloor(const MapTheme& map) {
    for (int i = -kFloorTilesFromCentre; i <= kFloorTilesFromCentre; i++) {
        for (int j = -kFloorTilesFromCentre; j <= kFloorTilesFromCentre; j++) {
            const Vector3 centre = {i * kFloorTileSize, -kFloorTileThickness / 2.0f, j * kFloorTileSize};
            const Color color = (i + j) % 2 == 0 ? map.floorColorA : map.floorColorB;
            DrawCube(centre, kFloorTileSize, kFloorTileThickness, kFloorTileSize, color);
        }
    }
}

void DrawPillars(const MapTheme& map, int mapIndex) {
    const float height = mapIndex == kTallPillarMapIndex ? kTallPillarHeight : kPillarHeight;
    for (int k = 0; k < kPillarCount; k++) {
        const float angle = k * kPillarAngleStep;
        const Vector3 centre = {kPillarRingRadius * std::cos(angle), height / 2.0f,
                                kPillarRingRadius * std::sin(angle)};
        DrawCube(centre, kPillarFootprint, height, kPillarFootprint, map.pillarColor);
    }
}

void DrawBots(const GameState& state) {
    for (const EnemyOperative& bot : state.enemies) {
        DrawOperative3D(bot.x, 0.0f, bot.z, bot.yaw, false, bot.walkPhase, kBotGunIndex, kBotBodyType,
                        kBareSleeveStyle, kBotShirtColor, kBotBottomStyle, kBotBottomColor, kBotShoesColor,
                        kBotBackpackColor);
    }
}

}  // namespace

void UpdateMatchCamera(GameState& state) {
    const Vector3 feet = state.playerPos;
    const Vector3 forward = {std::sin(state.yaw), 0.0f, std::cos(state.yaw)};
    const Vector3 left = {std::cos(state.yaw), 0.0f, -std::sin(state.yaw)};
    const float cameraHeight = kCameraHeight - kCameraDropPerPitch * state.pitch;
    const float aimHeight = kAimHeight + kAimRisePerPitch * state.pitch;
    state.camera.position =
        feet - forward * kCameraBehind - left * kCameraToTheRight + Vector3{0.0f, cameraHeight, 0.0f};
    state.camera.target = feet + forward * kAimAhead + Vector3{0.0f, aimHeight, 0.0f};
}

void DrawArenaScene(const GameState& state) {
    const MapTheme& map = CurrentMap(state);
    ClearBackground(map.backgroundColor);
    BeginMode3D(state.camera);
    DrawFloor(map);
    DrawPillars(map, state.mapIndex);
    for (const CoverBlock& block : state.coverBlocks) {
        DrawCubeV(block.position, block.size, block.color);
    }
    DrawBots(state);
    DrawPlayerOperative(state, state.playerPos, state.yaw, state.muzzleFlashTime > 0.0f, state.walkPhase);
    EndMode3D();
}

void SetLobbyCamera(GameState& state) {
    state.camera.position = kLobbyCameraPosition;
    state.camera.target = kLobbyCameraTarget;
}

void DrawLobbyTurntable(const GameState& state) {
    ClearBackground(kLobbyBackdropColor);
    BeginMode3D(state.camera);
    const float yaw = static_cast<float>(GetTime()) * kTurntableRadiansPerSecond;
    DrawPlayerOperative(state, {0.0f, 0.0f, 0.0f}, yaw, false, 0.0f);
    EndMode3D();
}
