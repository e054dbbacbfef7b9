// src/game_state.cpp
#include "game_state.h"

const GunSpec& CurrentGun(const GameState& state) {
    // Not range-checked: gunIndex must stay within 0 to 11.
    return state.guns[state.gunIndex];
}

const MapTheme& CurrentMap(const GameState& state) {
    return state.maps[state.mapIndex];
}

OutfitColors PlayerOutfitColors(const GameState& state) {
    // Filled by position, so the order must match OutfitColors: shirt, bottom, shoes, backpack.
    return {state.outfitPalette[state.shirtColorIndex], state.outfitPalette[kBottomsPaletteEntry],
            state.outfitPalette[state.shoesColorIndex], state.outfitPalette[state.backpackColorIndex]};
}

void ReleaseMatchArrays(GameState& state) {
    // The temporary takes the old buffer and frees it at the statement's end; clear() would keep
    // the capacity.
    std::vector<CoverBlock>().swap(state.coverBlocks);
    std::vector<EnemyOperative>().swap(state.enemies);
}
