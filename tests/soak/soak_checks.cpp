// tests/soak/soak_checks.cpp
#include "soak_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "counting_heap.h"

namespace {

// Both pitch bounds are inclusive. The message in CheckPlayer repeats them as plain text, so a
// changed limit has to be changed there as well.
constexpr float kLowestPitch = -0.85f;  // radians
constexpr float kHighestPitch = 0.75f;  // radians
constexpr float kMatchLengthSeconds = 900.0f;
constexpr int kBotsPerMatch = 8;
// 64-bit, so that the sum in CheckCounts is worked out in 64 bits however many kills a long run
// collects.
constexpr std::int64_t kStartLods = 250;
constexpr std::int64_t kLodsPerKill = 25;

// "invariant (values)", built only when an invariant is broken.
std::string Broken(const char* invariant, const char* format, ...) {
    // vsnprintf cuts longer text to fit and still ends it with a null, so an oversized message
    // loses its tail and nothing else. Broken("gunIndex in 0..11", "gunIndex %d", 12) gives
    // "gunIndex in 0..11 (gunIndex 12)". Bools arrive here promoted to int and floats to double,
    // hence %d and %g in the callers' formats.
    char values[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(values, sizeof values, format, args);
    va_end(args);
    return std::string(invariant) + " (" + values + ")";
}

bool InRange(int value, int lowest, int highest) {
    return value >= lowest && value <= highest;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One NaN or infinity in any of these fields fails the bot. Only finiteness is tested, so hp may
// be zero or negative.
bool BotFinite(const EnemyOperative& bot) {
    return std::isfinite(bot.x) && std::isfinite(bot.z) && std::isfinite(bot.yaw) && std::isfinite(bot.hp) &&
           std::isfinite(bot.walkPhase) && std::isfinite(bot.attackTimer);
}

std::string CheckSelections(const GameState& s) {
    // The range follows kGunCount, but the bounds in the message are fixed text that has to be
    // kept in step by hand; the same goes for the maps below.
    if (!InRange(s.gunIndex, 0, kGunCount - 1)) return Broken("gunIndex in 0..11", "gunIndex %d", s.gunIndex);
    if (!InRange(s.mapIndex, 0, kMapCount - 1)) return Broken("mapIndex in 0..4", "mapIndex %d", s.mapIndex);
    const int lastColor = kOutfitColorCount - 1;
    if (!InRange(s.bodyType, 0, 1) || !InRange(s.bottomStyle, 0, 2) ||
        !InRange(s.shirtColorIndex, 0, lastColor) || !InRange(s.shoesColorIndex, 0, lastColor) ||
        !InRange(s.backpackColorIndex, 0, lastColor)) {
        // Five values share this one check, so all are printed and the reader can tell which is
        // out of range.
        return Broken("outfit indexes in range", "body %d bottom %d shirt %d shoes %d backpack %d",
                      s.bodyType, s.bottomStyle, s.shirtColorIndex, s.shoesColorIndex, s.backpackColorIndex);
    }
    return {};
}

std::string CheckPlayer(const GameState& s) {
    // Written as "not inside" rather than "below or above", because every comparison with NaN is
    // false: a NaN pitch fails here, while it would slip through the other form. Nine significant
    // digits tell neighbouring floats apart, so a pitch just past its bound does not print as the
    // bound itself.
    if (!(s.pitch >= kLowestPitch && s.pitch <= kHighestPitch)) {
        return Broken("pitch within -0.85..0.75", "pitch %.9g", s.pitch);
    }
    const bool finite = Finite(s.playerPos) && std::isfinite(s.yaw) && std::isfinite(s.verticalSpeed) &&
                        std::isfinite(s.walkPhase);
    if (!finite || !(s.playerPos.y >= 0.0f)) {
        return Broken("player finite with playerPos.y >= 0",
                      "playerPos %g %g %g yaw %g verticalSpeed %g walkPhase %g", s.playerPos.x, s.playerPos.y,
                      s.playerPos.z, s.yaw, s.verticalSpeed, s.walkPhase);
    }
    // The same negated form catches a NaN clock. Exactly 0 is allowed, as a match ended by the
    // clock may leave it there.
    if (!(s.matchTimeLeft >= 0.0f && s.matchTimeLeft <= kMatchLengthSeconds)) {
        return Broken("matchTimeLeft in 0..900", "matchTimeLeft %.9g", s.matchTimeLeft);
    }
    return {};
}

std::string CheckBots(const GameState& s) {
    // The last match's bots stay in the array, unseen, while the lobby is shown.
    const std::size_t expected = s.everDeployed ? kBotsPerMatch : 0;
    // The count depends on everDeployed and not on inLobby, so it stays 8 on returning to the
    // lobby after a match.
    if (s.enemies.size() != expected) {
        return Broken("exactly 8 bots once deployed, none before", "%zu bots, inLobby %d everDeployed %d",
                      s.enemies.size(), s.inLobby, s.everDeployed);
    }
    for (std::size_t i = 0; i < s.enemies.size(); i++) {
        const EnemyOperative& bot = s.enemies[i];
        if (!BotFinite(bot)) {
            return Broken("every bot finite", "bot %zu at %g %g yaw %g hp %g walkPhase %g attackTimer %g", i,
                          bot.x, bot.z, bot.yaw, bot.hp, bot.walkPhase, bot.attackTimer);
        }
    }
    return {};
}

std::string CheckCounts(const GameState& s, const SoakTally& tally) {
    // TallyFrame must already have counted this frame, since it moves the finished match's kills
    // into the tally on a deploy. With 3 kills in earlier matches and 2 in this one, lods must be
    // 250 + 25 x 5 = 375.
    const std::int64_t kills = tally.killsOfEarlierMatches + s.kills;
    if (s.lods != kStartLods + kLodsPerKill * kills) {
        return Broken("lods = 250 + 25 x kills of every match", "lods %d, kills %lld (this match %d)", s.lods,
                      static_cast<long long>(kills), s.kills);
    }
    // The tally is reset only by a deploy, so after a match ends its blocks must still be there in
    // the lobby.
    if (static_cast<std::int64_t>(s.coverBlocks.size()) != tally.blocksThisMatch) {
        return Broken("one block per Q press in a match", "%zu blocks, %lld presses", s.coverBlocks.size(),
                      static_cast<long long>(tally.blocksThisMatch));
    }
    return {};
}

// The shell's screen flow, seen from outside: the cursor, full screen and the two ways to end.
std::string CheckShell(const GameState& s, const RaylibDouble& raylib, const SoakFrameStart& start,
                       const SoakFrameInput& input, bool kept) {
    const bool captured = !s.inLobby && !s.studioOpen;
    if (raylib.cursorHidden != captured) {
        return Broken("cursor captured exactly in a match with the studio closed",
                      "cursor hidden %d, inLobby %d, studioOpen %d", raylib.cursorHidden, s.inLobby,
                      s.studioOpen);
    }
    // The expected state is worked out from the frame's start and its input, then compared with
    // the window's. A close request leaves it as it was.
    bool fullscreen = start.fullscreen;
    if (!input.closeRequested) {
        if (input.shiftFPressed) fullscreen = !fullscreen;
        // Esc acts on the result of Shift+F: pressed together in a window before the first deploy,
        // they go to full screen and back, ending windowed. The start's everDeployed is used, so
        // Esc still counts in the frame of the first deploy itself.
        if (!start.everDeployed && input.escPressed && fullscreen) fullscreen = false;
    }
    if (raylib.fullscreen != fullscreen) {
        return Broken("full screen follows Shift+F, and Esc only before the first deploy",
                      "full screen %d, was %d, Shift+F %d, Esc %d, deployed before %d", raylib.fullscreen,
                      start.fullscreen, input.shiftFPressed, input.escPressed, start.everDeployed);
    }
    // Where the pointer is after the frame's cursor calls, which move it (raylib puts it in the middle, the
    // match's end back where the capture took it) before the close button looks.
    const bool closeClicked =
        input.leftPressed && !raylib.cursorHidden &&
        CheckCollisionPointRec(raylib.mousePosition, CloseButtonRect(raylib.screenWidth));
    if (kept != !(input.closeRequested || closeClicked)) {
        return Broken(
            "the frame ends the program exactly on a close request or a close click with the cursor free",
            "RunFrame %d, close request %d, left press %d at %g %g, width %d, cursor hidden %d", kept,
            input.closeRequested, input.leftPressed, raylib.mousePosition.x, raylib.mousePosition.y,
            raylib.screenWidth, raylib.cursorHidden);
    }
    return {};
}

// Once the arrays have their storage, a frame allocates nothing: only a Q press may grow the blocks' array
// (and the first deploy gives the bots theirs).
std::string CheckHeap(const GameState& s, const SoakFrameStart& start) {
    // Everything allocated since TakeFrameStart counts, so the caller must allocate nothing of its
    // own between that call and this check.
    const long long allocations = CurrentHeapUse().allocations - start.heapAllocations;
    const bool arrayGrew =
        s.enemies.capacity() != start.botCapacity || s.coverBlocks.capacity() != start.blockCapacity;
    if (allocations > 0 && !arrayGrew) {
        return Broken("a frame allocates only to grow the bots' or the blocks' array",
                      "%lld allocations, inLobby %d studioOpen %d", allocations, s.inLobby, s.studioOpen);
    }
    return {};
}

}  // namespace

// The values are matched to SoakFrameStart's fields by position; reordering fields of the same
// type would compile and mix them up.
SoakFrameStart TakeFrameStart(const GameState& state, const RaylibDouble& raylib) {
    return {state.inLobby,
            state.everDeployed,
            state.kills,
            raylib.fullscreen,
            state.enemies.capacity(),
            state.coverBlocks.capacity(),
            CurrentHeapUse().allocations};
}

void TallyFrame(const GameState& state, const RaylibDouble& raylib, const SoakFrameStart& start,
                const SoakFrameInput& input, bool kept, SoakTally& tally) {
    tally.frames++;
    // Added before the early return, so frames with a close request are included.
    tally.frameAllocations += CurrentHeapUse().allocations - start.heapAllocations;
    if (input.closeRequested) {
        tally.closeRequests++;
        return;  // the frame did not run
    }
    // Close requests have returned by now, so a frame that ends the program here was ended by the
    // button, and no frame counts as both.
    if (!kept) tally.closeClicks++;
    // Compares the ends of the frame: leaving full screen with Esc counts, and two switches that
    // cancel out within one frame do not.
    if (raylib.fullscreen != start.fullscreen) tally.fullscreenToggles++;
    if (start.inLobby && !state.inLobby) {
        tally.deploys++;
        // Taken from the start of the frame, because state.kills now belongs to the new match.
        tally.killsOfEarlierMatches += start.kills;
        tally.blocksThisMatch = 0;
    }
    // Judged by where the frame began: Q in the frame that deploys is not counted, Q in the frame
    // that ends a match is.
    if (!start.inLobby) {
        if (input.qPressed) {
            tally.blocksThisMatch++;
            tally.blocksPlaced++;
        }
        // A match whose clock has run out counts as ended by the clock, even if hit points ran out
        // in the same frame.
        if (state.inLobby)
            (state.matchTimeLeft <= 0.0f ? tally.matchesEndedByClock : tally.matchesEndedByHp)++;
    }
    tally.mostBlocks = std::max(tally.mostBlocks, state.coverBlocks.size());
    tally.mostBlockBytes = std::max(tally.mostBlockBytes, state.coverBlocks.capacity() * sizeof(CoverBlock));
}

std::string FindViolation(const GameState& state, const RaylibDouble& raylib, const SoakFrameStart& start,
                          const SoakFrameInput& input, bool kept, const SoakTally& tally) {
    std::string found = CheckHeap(state, start);  // first: the others may allocate their message
    // Each check runs only while nothing has been found, so a frame with several broken invariants
    // reports the first in this order.
    if (found.empty()) found = CheckSelections(state);
    if (found.empty()) found = CheckPlayer(state);
    if (found.empty()) found = CheckBots(state);
    if (found.empty()) found = CheckCounts(state, tally);
    if (found.empty()) found = CheckShell(state, raylib, start, input, kept);
    return found;
}

std::string FindUnreachedPart(const GameState& state, const SoakTally& tally, std::int64_t frames) {
    // The current match's kills are not in the tally until the next deploy, so they are added
    // here.
    const std::int64_t kills = tally.killsOfEarlierMatches + state.kills;
    const struct {
        std::int64_t count;
        std::int64_t framesToReach;
        const char* what;
    } parts[] = {
        {tally.deploys, kFramesThatReachEveryPart, "a deploy"},
        {kills, kFramesThatReachEveryPart, "a kill"},
        {tally.blocksPlaced, kFramesThatReachEveryPart, "a cover block placed"},
        {tally.matchesEndedByHp, kFramesThatReachEveryPart, "a match ended by hit points"},
        {tally.matchesEndedByClock, kFramesThatEndAMatchByTheClock, "a match ended by the clock"},
        {tally.fullscreenToggles, kFramesThatReachEveryPart, "a full-screen toggle"},
        {tally.closeRequests, kFramesThatReachEveryPart, "a close request"},
        {tally.closeClicks, kFramesThatReachEveryPart, "a close-button click"},
    };
    // A part is judged only once the run is long enough for it: 200,000 frames check every row but
    // the clock's, and 40,000 check none and return empty. The first row that fails is named, so a
    // run stuck in the lobby reports the deploy.
    for (const auto& part : parts)
        if (frames >= part.framesToReach && part.count == 0)
            return std::string("never reached: ") + part.what;
    return {};
}
