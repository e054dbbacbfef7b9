// tests/soak/block_flood_test.cpp
// A hundred thousand cover blocks: the frame code still runs and draws them all, and their memory grows with
// their count and nothing else. Its own executable, since it counts every heap byte with the counting
// operator new.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include "counting_heap.h"
#include "game_state.h"
#include "match/cover_blocks.h"
#include "raylib_double.h"
#include "vorn_win_clean.h"

namespace {

constexpr int kFloodBlocks = 100000;
constexpr int kBlocksByKey = 100;               // the last ones go through the Q key and the frame loop
constexpr std::size_t kMostBytesPerBlock = 48;  // at the full count
constexpr int kCheckEveryBlocks = 10000;

class BlockFlood : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDouble();
        raylib.recording = false;
        raylib.frameTime = 0.0f;  // the clock and the bots stand still: the match lasts as long as the flood
        StartMatch(state);
    }

    // One match frame with Q pressed, through the frame loop.
    bool PressQ() {
        raylib.Press(KEY_Q);
        const bool kept = RunFrame(state);
        raylib.Release(KEY_Q);
        return kept;
    }

    RaylibDouble& raylib = Double();
    GameState state;
};

TEST_F(BlockFlood, HundredThousandBlocksTakeAtMost48BytesEachAndGrowNoOtherMemory) {
    const HeapUse before = CurrentHeapUse();
    std::size_t mostBytesPerBlock = 0;
    for (int placed = 1; placed <= kFloodBlocks - kBlocksByKey; placed++) {
        PlaceCoverBlock(state);
        if (placed % kCheckEveryBlocks != 0) continue;
        const std::size_t grown = CurrentHeapUse().liveBytes - before.liveBytes;
        // Linear: only the array grows, and a growing array holds at most twice what it needs.
        EXPECT_LE(grown, 2 * sizeof(CoverBlock) * placed) << placed << " blocks";
        EXPECT_EQ(grown, state.coverBlocks.capacity() * sizeof(CoverBlock)) << "nothing but the array grows";
        mostBytesPerBlock = std::max(mostBytesPerBlock, grown / placed);
    }
    for (int i = 0; i < kBlocksByKey; i++)
        ASSERT_TRUE(PressQ());
    ASSERT_EQ(state.coverBlocks.size(), static_cast<std::size_t>(kFloodBlocks));

    const std::size_t grown = CurrentHeapUse().liveBytes - before.liveBytes;
    std::printf(
        "block flood: %d blocks of %zu bytes hold %zu heap bytes (%.1f a block; at most %zu a block at "
        "the counts checked) in %lld allocations\n",
        kFloodBlocks, sizeof(CoverBlock), grown, static_cast<double>(grown) / kFloodBlocks, mostBytesPerBlock,
        CurrentHeapUse().allocations - before.allocations);
    EXPECT_LE(grown, kMostBytesPerBlock * kFloodBlocks);
    EXPECT_LE(CurrentHeapUse().allocations - before.allocations, 40)
        << "the array grows geometrically, not block by block";
}

TEST_F(BlockFlood, FramesStillRunAndDrawEveryBlock) {
    for (int i = 0; i < kFloodBlocks - 1; i++)
        PlaceCoverBlock(state);
    raylib.recording = true;
    EXPECT_TRUE(PressQ());
    EXPECT_FALSE(state.inLobby);
    EXPECT_EQ(state.coverBlocks.size(), static_cast<std::size_t>(kFloodBlocks));
    EXPECT_EQ(raylib.DrawsOf(DrawKind::CubeV).size(), static_cast<std::size_t>(kFloodBlocks))
        << "the block placed in this frame is drawn in it too";
    EXPECT_EQ(raylib.CountEvents(WindowCall::EndDrawing), 1);

    // The next deploy empties the blocks and keeps their storage.
    const std::size_t storage = state.coverBlocks.capacity();
    StartMatch(state);
    EXPECT_TRUE(state.coverBlocks.empty());
    EXPECT_EQ(state.coverBlocks.capacity(), storage);
}

}  // namespace
