// src/render/match_hud.cpp
// The HUD of a match and the close button of both screens; what follows the window size is read every frame.
#include "render/match_hud.h"

#include "cursor_capture.h"
#include "game_state.h"
#include "raylib.h"
#include "render/screen_click.h"

namespace {

// Pixels from the window's top-left corner; font sizes in pixels.
constexpr float kCrosshairRadius = 3.0f;
constexpr Color kCrosshairColor = {102, 191, 255, 255};
constexpr int kStatusX = 20;
constexpr int kStatusY = 20;
constexpr int kStatusFontSize = 22;
constexpr Color kStatusColor = {255, 255, 255, 255};
constexpr int kClockLeftOfCentre = 70;
constexpr int kClockY = 20;
constexpr int kClockFontSize = 24;
constexpr Color kClockColor = {255, 203, 0, 255};
constexpr int kGunNameX = 20;
constexpr int kGunNameAboveBottom = 40;
constexpr int kGunNameFontSize = 20;
constexpr Color kGunNameColor = {102, 191, 255, 255};
constexpr int kSecondsPerMinute = 60;

constexpr float kCloseButtonFromRightEdge = 44.0f;
constexpr float kCloseButtonY = 12.0f;
constexpr float kCloseButtonSize = 32.0f;  // width and height
constexpr Color kCloseButtonColor = {230, 41, 55, 255};
constexpr int kCloseLabelInset = 10;  // from the button's left edge
constexpr int kCloseLabelY = 18;
constexpr int kCloseLabelFontSize = 20;
constexpr Color kCloseLabelColor = {255, 255, 255, 255};

}  // namespace

void DrawMatchHud(const GameState& state) {
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    DrawCircle(width / 2, height / 2, kCrosshairRadius, kCrosshairColor);
    DrawText(TextFormat("HP: %d | KILLS: %d | LODS: %d", state.hp, state.kills, state.lods), kStatusX,
             kStatusY, kStatusFontSize, kStatusColor);
    const int wholeSeconds = static_cast<int>(state.matchTimeLeft);
    DrawText(
        TextFormat("TIME: %02d:%02d", wholeSeconds / kSecondsPerMinute, wholeSeconds % kSecondsPerMinute),
        width / 2 - kClockLeftOfCentre, kClockY, kClockFontSize, kClockColor);
    DrawText(CurrentGun(state).name, kGunNameX, height - kGunNameAboveBottom, kGunNameFontSize,
             kGunNameColor);
}

bool DrawCloseButton() {
    const Rectangle button = {static_cast<float>(GetScreenWidth()) - kCloseButtonFromRightEdge, kCloseButtonY,
                              kCloseButtonSize, kCloseButtonSize};
    DrawRectangleRec(button, kCloseButtonColor);
    DrawText("X", static_cast<int>(button.x) + kCloseLabelInset, kCloseLabelY, kCloseLabelFontSize,
             kCloseLabelColor);
    // A captured cursor wanders unseen as the player turns: a shot over the button must not quit.
    return !IsCursorCaptured() && WasClicked(button);
}
