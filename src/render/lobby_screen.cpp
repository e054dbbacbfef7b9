// src/render/lobby_screen.cpp
// The lobby's texts and buttons over the turning figure; the clicks are applied after everything is drawn.
#include "render/lobby_screen.h"

#include "game_state.h"
#include "raylib.h"
#include "render/screen_click.h"

namespace {

// A filled button with its label.
struct LobbyButton {
    Rectangle area;  // pixels
    Color fill;
    int labelX;         // pixels
    int labelY;         // pixels
    int labelFontSize;  // pixels
    Color labelColor;
};

constexpr LobbyButton kMapButton = {{32.0f, 85.0f, 360.0f, 42.0f}, {22, 30, 46, 255}, 46, 97, 17,
                                    {255, 255, 255, 255}};
constexpr LobbyButton kGunButton = {
    {32.0f, 138.0f, 360.0f, 42.0f}, {22, 30, 46, 255}, 46, 150, 17, {102, 191, 255, 255}};
constexpr LobbyButton kOutfitButton = {
    {32.0f, 191.0f, 360.0f, 42.0f}, {28, 36, 54, 255}, 46, 203, 17, {255, 203, 0, 255}};
constexpr LobbyButton kDeployButton = {
    {32.0f, 255.0f, 360.0f, 56.0f}, {0, 228, 48, 255}, 88, 272, 20, {0, 0, 0, 255}};

constexpr const char* kTitleText = "VORN ROYALE v1.10 // WINDOWS";
constexpr int kTitleX = 32;         // pixels
constexpr int kTitleY = 24;         // pixels
constexpr int kTitleFontSize = 30;  // pixels
constexpr Color kTitleColor = {102, 191, 255, 255};

constexpr int kLodsFromRightEdge = 220;  // pixels between the counter's left edge and the window's right edge
constexpr int kLodsY = 26;               // pixels
constexpr int kLodsFontSize = 22;        // pixels
constexpr Color kLodsColor = {255, 203, 0, 255};

constexpr const char* kOutfitLabel = "CUSTOMIZE OUTFIT / SKIRT [O]";
constexpr const char* kDeployLabel = "DEPLOY MATCH (15:00)";

void DrawButton(const LobbyButton& button, const char* label) {
    DrawRectangleRec(button.area, button.fill);
    DrawText(label, button.labelX, button.labelY, button.labelFontSize, button.labelColor);
}

}  // namespace

bool DrawLobbyScreen(GameState& state) {
    DrawText(kTitleText, kTitleX, kTitleY, kTitleFontSize, kTitleColor);
    DrawText(TextFormat("LODS: %d", state.lods), GetScreenWidth() - kLodsFromRightEdge, kLodsY, kLodsFontSize,
             kLodsColor);
    DrawButton(kMapButton, TextFormat("MAP: %s", CurrentMap(state).name));
    DrawButton(kGunButton, TextFormat("GUN: %s", CurrentGun(state).name));
    DrawButton(kOutfitButton, kOutfitLabel);
    DrawButton(kDeployButton, kDeployLabel);

    // After the drawing: a new map or gun shows from the next frame on.
    if (WasClicked(kMapButton.area)) state.mapIndex = (state.mapIndex + 1) % kMapCount;
    if (WasClicked(kGunButton.area)) state.gunIndex = (state.gunIndex + 1) % kGunCount;
    if (WasClicked(kOutfitButton.area)) state.studioOpen = !state.studioOpen;
    return WasClicked(kDeployButton.area);
}
