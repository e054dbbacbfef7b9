// src/render/outfit_studio.cpp
// The studio panel: five rows that cycle the outfit, and DONE. Fixed in place whatever the window size.
#include "render/outfit_studio.h"

#include <array>

#include "cursor_capture.h"
#include "game_state.h"
#include "raylib.h"
#include "render/screen_click.h"

namespace {

// Panel, in pixels
constexpr int kPanelX = 420;
constexpr int kPanelY = 85;
constexpr int kPanelWidth = 420;
constexpr int kPanelHeight = 390;
constexpr Color kPanelColor = {14, 18, 28, 255};
constexpr float kPanelOpacity = 0.95f;
constexpr Color kPanelOutlineColor = {255, 203, 0, 255};
constexpr const char* kTitleText = "v1.10 OUTFIT STUDIO [O]";
constexpr int kTitleX = 440;
constexpr int kTitleY = 102;
constexpr int kTitleFontSize = 22;
constexpr Color kTitleColor = {255, 203, 0, 255};

// The five outfit rows, top to bottom.
enum class StudioRow { Body, Shirt, Bottom, Shoes, Backpack };
constexpr int kStudioRowCount = 5;

// Where a row or DONE is drawn; pixels.
struct RowLook {
    Rectangle area;
    int textX;
    int textY;
    int fontSize;
    Color textColor;
};

// In StudioRow order.
constexpr std::array<RowLook, kStudioRowCount> kRowLooks{{
    {{440.0f, 145.0f, 380.0f, 38.0f}, 455, 155, 16, {255, 255, 255, 255}},
    {{440.0f, 193.0f, 380.0f, 38.0f}, 455, 203, 16, {102, 191, 255, 255}},
    {{440.0f, 241.0f, 380.0f, 38.0f}, 455, 251, 16, {0, 158, 47, 255}},
    {{440.0f, 289.0f, 380.0f, 38.0f}, 455, 299, 16, {255, 161, 0, 255}},
    {{440.0f, 337.0f, 380.0f, 38.0f}, 455, 347, 16, {255, 0, 255, 255}},
}};
constexpr Color kRowFill = {24, 32, 48, 255};

constexpr RowLook kDoneLook = {{440.0f, 405.0f, 380.0f, 46.0f}, 585, 418, 18, {0, 0, 0, 255}};
constexpr Color kDoneFill = {0, 228, 48, 255};
constexpr const char* kDoneText = "DONE [O]";

constexpr int kBodyTypeCount = 2;
constexpr int kBottomStyleCount = 3;

const char* RowText(const GameState& state, StudioRow row) {
    switch (row) {
        case StudioRow::Body:
            return state.bodyType == 0 ? "BODY: MALE" : "BODY: FEMALE";
        case StudioRow::Shirt:
            return "CYCLE SHIRT COLOR";
        case StudioRow::Bottom:
            if (state.bottomStyle == 0) return "BOTTOM: PANTS";
            return state.bottomStyle == 1 ? "BOTTOM: SHORTS" : "BOTTOM: PLEATED SKIRT";
        case StudioRow::Shoes:
            return "CYCLE SHOES COLOR";
        case StudioRow::Backpack:
            return "CYCLE BACKPACK COLOR";
    }
    return "";
}

// Every choice steps forward and wraps around to its first value.
void CycleRow(GameState& state, StudioRow row) {
    switch (row) {
        case StudioRow::Body:
            state.bodyType = (state.bodyType + 1) % kBodyTypeCount;
            break;
        case StudioRow::Shirt:
            state.shirtColorIndex = (state.shirtColorIndex + 1) % kOutfitColorCount;
            break;
        case StudioRow::Bottom:
            state.bottomStyle = (state.bottomStyle + 1) % kBottomStyleCount;
            break;
        case StudioRow::Shoes:
            state.shoesColorIndex = (state.shoesColorIndex + 1) % kOutfitColorCount;
            break;
        case StudioRow::Backpack:
            state.backpackColorIndex = (state.backpackColorIndex + 1) % kOutfitColorCount;
            break;
    }
}

void DrawRow(const RowLook& look, Color fill, const char* text) {
    DrawRectangleRec(look.area, fill);
    DrawText(text, look.textX, look.textY, look.fontSize, look.textColor);
}

}  // namespace

void DrawOutfitStudio(GameState& state) {
    DrawRectangle(kPanelX, kPanelY, kPanelWidth, kPanelHeight, Fade(kPanelColor, kPanelOpacity));
    DrawRectangleLines(kPanelX, kPanelY, kPanelWidth, kPanelHeight, kPanelOutlineColor);
    DrawText(kTitleText, kTitleX, kTitleY, kTitleFontSize, kTitleColor);
    for (int i = 0; i < kStudioRowCount; i++) {
        DrawRow(kRowLooks[i], kRowFill, RowText(state, static_cast<StudioRow>(i)));
    }
    DrawRow(kDoneLook, kDoneFill, kDoneText);

    // After the drawing: a change shows from the next frame on.
    for (int i = 0; i < kStudioRowCount; i++) {
        if (WasClicked(kRowLooks[i].area)) CycleRow(state, static_cast<StudioRow>(i));
    }
    if (WasClicked(kDoneLook.area)) {
        state.studioOpen = false;
        SetCursorForStudio(state);  // captured again over a match
    }
}
