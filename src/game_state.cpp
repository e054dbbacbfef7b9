// src/game_state.cpp
#include "game_state.h"

const GunSpec& CurrentGun(const GameState& state) {
    return state.guns[state.gunIndex];
}

const MapTheme& CurrentMap(const GameState& state) {
    return state.maps[state.mapIndex];
}

OutfitColors PlayerOutfitColors(const GameState& state) {
    return {state.outfitPalette[state.shirtColorIndex], state.outfitPalette[kBottomsPaletteEntry],
            state.outfitPalette[state.shoesColorIndex], state.outfitPalette[state.backpackColorIndex]};
}

void ReleaseMatchArrays(GameState& state) {
    std::vector<CoverBlock>().swap(state.coverBlocks);
    std::vector<EnemyOperative>().swap(state.enemies);
}

void CaptureCursor(GameState& state) {
    state.pointerAtCapture = GetMousePosition();
    state.pointerMovedWhileCaptured = false;
    DisableCursor();
}

void FreeCapturedCursor(const GameState& state) {
    EnableCursor();
    // raylib's EnableCursor moves the pointer to the window's middle. Under a Wayland desktop (XWayland) that
    // moves only the X server's pointer, not the one the desktop shows, which a mouse that did not move has
    // left where the capture took it: a click there (DEPLOY after a match, DONE in the studio) landed in the
    // middle. A pointer the mouse moved stays in the middle, as before: where the desktop has it then is not
    // known.
    if (state.pointerMovedWhileCaptured) return;
    SetMousePosition(static_cast<int>(state.pointerAtCapture.x), static_cast<int>(state.pointerAtCapture.y));
}
