// src/match/player_controller.cpp
#include "match/player_controller.h"

#include <algorithm>
#include <cmath>

#include "game_state.h"
#include "raylib.h"

constexpr float kMouseRadiansPerPixel = 0.0025f;
constexpr float kWalkSpeed = 8.2f;             // units per second
constexpr float kSprintSpeed = 12.5f;          // units per second, Left Shift held
constexpr float kWalkCycleRate = 11.0f;        // walk phase per second of movement
constexpr float kJumpTakeOffSpeed = 7.8f;      // units per second, upward
constexpr float kJumpGroundTolerance = 0.01f;  // units above the floor that still count as standing
constexpr float kGravity = 21.0f;              // units per second squared

// The gun rows behind the keys 1, 2 and 3.
constexpr int kCarbineRow = 0;
constexpr int kDesertEagleRow = 8;
constexpr int kGlockRow = 7;

namespace {

// Moving the mouse right turns right, moving it up looks up.
void LookWithMouse(GameState& state) {
    const Vector2 delta = GetMouseDelta();  // pixels
    state.yaw -= delta.x * kMouseRadiansPerPixel;
    state.pitch = std::clamp(state.pitch - delta.y * kMouseRadiansPerPixel, kPitchDownLimit, kPitchUpLimit);
}

// 1 when the first key is held alone, -1 when the second is, 0 for both or neither.
float KeyAxis(int positiveKey, int negativeKey) {
    return (IsKeyDown(positiveKey) ? 1.0f : 0.0f) - (IsKeyDown(negativeKey) ? 1.0f : 0.0f);
}

// Not normalised: a diagonal step is √2 times as long as a straight one.
void WalkWithKeys(GameState& state, float dt) {
    const float forward = KeyAxis(KEY_W, KEY_S);
    const float side = KeyAxis(KEY_A, KEY_D);  // positive to the player's left
    if (forward == 0.0f && side == 0.0f) return;
    // Only Left Shift sprints: Right Shift is left to the full-screen key.
    const float speed = IsKeyDown(KEY_LEFT_SHIFT) ? kSprintSpeed : kWalkSpeed;
    const float s = std::sin(state.yaw);
    const float c = std::cos(state.yaw);
    state.playerPos.x += (s * forward + c * side) * speed * dt;
    state.playerPos.z += (c * forward - s * side) * speed * dt;
    state.walkPhase += kWalkCycleRate * dt;
}

// The tolerance lets a press just before landing jump again.
void JumpAndFall(GameState& state, float dt) {
    const float y = state.playerPos.y;
    if (IsKeyPressed(KEY_SPACE) && y <= kJumpGroundTolerance) state.verticalSpeed = kJumpTakeOffSpeed;
    state.verticalSpeed -= kGravity * dt;
    state.playerPos.y = std::max(y + state.verticalSpeed * dt, 0.0f);
    if (state.playerPos.y == 0.0f) state.verticalSpeed = 0.0f;
}

}  // namespace

bool AdvanceMatchClock(GameState& state, float dt) {
    state.matchTimeLeft = std::max(state.matchTimeLeft - dt, 0.0f);
    // hp is still the frame's starting value: the bots strike later in the frame.
    return state.matchTimeLeft <= 0.0f || state.hp <= 0;
}

void UpdatePlayer(GameState& state, float dt, bool mouseLookPaused) {
    if (!mouseLookPaused) LookWithMouse(state);
    WalkWithKeys(state, dt);
    JumpAndFall(state, dt);
}

void ReadWeaponHotkeys(GameState& state) {
    // Tested in this order, so the last of several keys pressed in one frame wins.
    if (IsKeyPressed(KEY_ONE)) state.gunIndex = kCarbineRow;
    if (IsKeyPressed(KEY_TWO)) state.gunIndex = kDesertEagleRow;
    if (IsKeyPressed(KEY_THREE)) state.gunIndex = kGlockRow;
}
