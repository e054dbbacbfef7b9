// tests/unit/match_allocations_test.cpp
// Once a match runs, a frame allocates nothing on the heap; only Q's blocks may grow their array. Built as an
// executable of its own: the counting operator new below replaces the allocator of the whole binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "audio/synth_sound.h"
#include "game_state.h"
#include "match_script.h"
#include "raylib_double.h"
#include "vorn_win_clean.h"

namespace {

// Heap allocations made while counting is switched on.
struct AllocationCounter {
    bool counting = false;
    long allocations = 0;
};

AllocationCounter& Counter() {
    static AllocationCounter counter;
    return counter;
}

void* CountedAllocation(std::size_t size, std::size_t alignment) {
    if (Counter().counting) Counter().allocations++;
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (p == nullptr) std::abort();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAllocation(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

TEST(MatchAllocations, SteadyMatchFramesWithoutQAllocateNothing) {
    ResetDouble();
    RaylibDouble& raylib = Double();
    GameState state;
    state.shotSound = MakeSynthSound(410.0f, 80.0f, 0.12f, true);
    state.hitSound = MakeSynthSound(1200.0f, 1600.0f, 0.06f, false);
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
    for (; frame < kWarmUpFrames + kCountedFrames; frame++) {
        script.Play(raylib, state, frame);
        Counter().counting = true;
        RunFrame(state);
        Counter().counting = false;
    }

    EXPECT_EQ(Counter().allocations, 0);
    EXPECT_FALSE(state.inLobby);
    EXPECT_GT(state.kills, killsBefore) << "the counted frames include shots, kills and respawns";
}

TEST(MatchAllocations, TheCounterSeesAnAllocation) {
    Counter().allocations = 0;
    Counter().counting = true;
    std::vector<int>* grown = new std::vector<int>(4);
    Counter().counting = false;
    delete grown;
    EXPECT_EQ(Counter().allocations, 2);
}

}  // namespace
