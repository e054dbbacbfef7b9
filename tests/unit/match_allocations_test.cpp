// tests/unit/match_allocations_test.cpp
// Once a match runs, a frame allocates nothing on the heap; only Q's blocks may grow their array. Built as an
// executable of its own: the counting operator new it links replaces the allocator of the whole binary.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "counting_heap.h"
#include "game_state.h"
#include "match_script.h"
#include "raylib_double.h"
#include "vorn_win_clean.h"

namespace {

TEST(MatchAllocations, SteadyMatchFramesWithoutQAllocateNothing) {
    ResetDouble();
    RaylibDouble& raylib = Double();
    GameState state;
    MakeGameSounds(state);
    StartMatch(state);
    raylib.recording = false;  // the double's records would be the test's allocations, not the game's
    raylib.frameTime = 1.0f / 60.0f;
    MatchScript script;
    script.placeBlocks = false;

    // A warm-up lets the script's own key lists reach their size.
    constexpr int kWarmUpFrames = 400;
    constexpr int kCountedFrames = 1000;
    int frame = 0;
    for (; frame < kWarmUpFrames; frame++) {
        script.Play(raylib, state, frame);
        RunFrame(state);
    }
    const int killsBefore = state.kills;
    long long frameAllocations = 0;
    for (; frame < kWarmUpFrames + kCountedFrames; frame++) {
        script.Play(raylib, state, frame);
        const long long before = CurrentHeapUse().allocations;
        RunFrame(state);
        frameAllocations += CurrentHeapUse().allocations - before;
    }

    EXPECT_EQ(frameAllocations, 0);
    EXPECT_FALSE(state.inLobby);
    EXPECT_GT(state.kills, killsBefore) << "the counted frames include shots, kills and respawns";
}

// Called as functions, not through new-expressions, which the compiler may merge or leave out.
TEST(MatchAllocations, TheCounterSeesEveryFormOfNewAndWhatDeleteGivesBack) {
    constexpr std::size_t kAlignmentBytes = 64;
    const HeapUse before = CurrentHeapUse();
    void* single = ::operator new(24);
    void* array = ::operator new[](40);
    void* aligned = ::operator new (64, std::align_val_t{kAlignmentBytes});
    const HeapUse during = CurrentHeapUse();
    const bool alignedAsAsked = reinterpret_cast<std::uintptr_t>(aligned) % kAlignmentBytes == 0;
    ::operator delete(single);
    ::operator delete[](array);
    ::operator delete (aligned, std::align_val_t{kAlignmentBytes});
    const HeapUse after = CurrentHeapUse();

    EXPECT_EQ(during.allocations - before.allocations, 3);
    EXPECT_EQ(during.liveBytes - before.liveBytes, 24u + 40u + 64u);
    EXPECT_TRUE(alignedAsAsked);
    EXPECT_EQ(after.liveBytes, before.liveBytes);
}

}  // namespace
