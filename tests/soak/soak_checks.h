// tests/soak/soak_checks.h
// What must hold after every frame of the soak, whatever the input, and the run's running totals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game_state.h"
#include "raylib_double.h"
#include "soak_input.h"

// The figures of a run. Closes are counted, not obeyed: the run goes on with the same state.
struct SoakTally {
    std::int64_t frames = 0;
    std::int64_t closeRequests = 0;
    std::int64_t closeClicks = 0;
    std::int64_t deploys = 0;
    std::int64_t matchesEndedByClock = 0;
    std::int64_t matchesEndedByHp = 0;
    std::int64_t killsOfEarlierMatches = 0;  // the kills of every match before the current one
    std::int64_t blocksThisMatch = 0;        // Q presses in match frames since the last deploy
    std::int64_t blocksPlaced = 0;
    std::int64_t fullscreenToggles = 0;
    long long frameAllocations = 0;  // heap allocations made inside frames
    std::size_t mostBlocks = 0;
    std::size_t mostBlockBytes = 0;  // capacity of coverBlocks times its element size
};

// The values a frame started from, taken after its input was scripted and before it ran.
struct SoakFrameStart {
    bool inLobby = true;
    bool everDeployed = false;
    int kills = 0;
    bool fullscreen = false;
    std::size_t botCapacity = 0;
    std::size_t blockCapacity = 0;
    long long heapAllocations = 0;  // the program's count so far
};

SoakFrameStart TakeFrameStart(const GameState& state, const RaylibDouble& raylib);

// Counts the frame's deploy, match end, blocks and closes. `kept` is what RunFrame returned.
void TallyFrame(const GameState& state, const RaylibDouble& raylib, const SoakFrameStart& start,
                const SoakFrameInput& input, bool kept, SoakTally& tally);

// The first invariant the frame broke, with the values that break it; empty when every one holds.
std::string FindViolation(const GameState& state, const RaylibDouble& raylib, const SoakFrameStart& start,
                          const SoakFrameInput& input, bool kept, const SoakTally& tally);

// A run this long reaches every part of the game the random player can reach, but a match ended by the clock:
// fewer frames may miss some. Ending a match by the clock takes 18,000 frames at least (900 s in steps of at
// most 0.05 s), and such matches come about three in 200,000 frames: a run this long never misses one.
constexpr std::int64_t kFramesThatReachEveryPart = 50000;
constexpr std::int64_t kFramesThatEndAMatchByTheClock = 1000000;

// The first part of the game that a run of `frames` frames, long enough to reach it, never reached (no
// deploy, no kill, no block, no match ended either way, no full-screen toggle, no close), named; empty when
// it reached them all. A run that stayed in the lobby checked nothing of a match.
std::string FindUnreachedPart(const GameState& state, const SoakTally& tally, std::int64_t frames);
