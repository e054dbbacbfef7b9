// tests/soak/soak_main.cpp
// The soak: the real frame code (lobby and match frames alike) driven through the raylib double by a seeded
// random player, with every invariant checked after every frame. Closes are counted, not obeyed.
//
//     vorn_soak [--frames N] [--seed S]
//
// Exit status 0 when no invariant broke and a long run reached every part of the game, 1 at the first broken
// invariant (its seed and frame are printed, so that `--seed S --frames F` replays the run up to it) or when
// a run long enough to reach every part of the game never reached one (never deployed, say), 2 on a bad
// command line.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game_state.h"
#include "raylib_double.h"
#include "soak_checks.h"
#include "soak_input.h"
#include "vorn_win_clean.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORN_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_SOAK_SANITIZED 1
#endif
#endif
#ifdef VORN_SOAK_SANITIZED
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr std::int64_t kDefaultFrames = 1000000;
constexpr std::int64_t kProgressEveryFrames = 1000000;

struct SoakOptions {
    std::int64_t frames = kDefaultFrames;
    std::uint64_t seed = 0;
};

// Where the run is, for the last words of a sanitizer report. The one mutable global of the soak: a
// sanitizer's death callback takes no argument.
struct SoakPosition {
    std::uint64_t seed = 0;
    std::int64_t frame = 0;
};
SoakPosition* runningSoak = nullptr;

#ifdef VORN_SOAK_SANITIZED
void SayWhereItDied() {
    if (runningSoak == nullptr) return;
    std::fprintf(
        stderr,
        "soak: stopped by a sanitizer report at seed %llu frame %lld; replay with --seed %llu --frames "
        "%lld\n",
        static_cast<unsigned long long>(runningSoak->seed), static_cast<long long>(runningSoak->frame),
        static_cast<unsigned long long>(runningSoak->seed), static_cast<long long>(runningSoak->frame));
}

// GCC links the two sanitizers as two runtimes, each with a death callback of its own.
void SayWhereItDiesOnAnyReport() {
    __sanitizer_set_death_callback(SayWhereItDied);
    using SetDeathCallback = void (*)(void (*)());
    if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        auto set = reinterpret_cast<SetDeathCallback>(dlsym(ubsan, "__sanitizer_set_death_callback"));
        if (set != nullptr) set(SayWhereItDied);
    }
}
#endif

bool ParseNumber(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-';
}

bool ParseOptions(int argc, char** argv, SoakOptions& options) {
    options.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; i++) {
        std::uint64_t value = 0;
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return false;
        if (std::strcmp(argv[i], "--frames") == 0) {
            options.frames = static_cast<std::int64_t>(value);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            options.seed = value;
        } else {
            return false;
        }
        i++;
    }
    return options.frames > 0;
}

void PrintFrame(const GameState& s, const RaylibDouble& raylib, const SoakFrameInput& input) {
    std::printf(
        "soak: the frame's input: frame time %.9g s, mouse delta %g %g, left press %d at %g %g, left held "
        "%d, "
        "close request %d, window %d x %d, keys pressed:",
        input.frameTime, input.mouseDelta.x, input.mouseDelta.y, input.leftPressed, input.mousePosition.x,
        input.mousePosition.y, raylib.mouseDown[MOUSE_BUTTON_LEFT], input.closeRequested, raylib.screenWidth,
        raylib.screenHeight);
    for (int key : input.keysPressed)
        if (key != 0) std::printf(" %d", key);
    std::printf(", keys held:");
    for (int key : raylib.keysDown)
        std::printf(" %d", key);
    std::printf(
        "\nsoak: the state after it: inLobby %d studioOpen %d everDeployed %d hp %d kills %d lods %d "
        "matchTimeLeft %.9g playerPos %g %g %g yaw %g pitch %.9g gun %d map %d bots %zu blocks %zu "
        "cursor hidden %d full screen %d\n",
        s.inLobby, s.studioOpen, s.everDeployed, s.hp, s.kills, s.lods, s.matchTimeLeft, s.playerPos.x,
        s.playerPos.y, s.playerPos.z, s.yaw, s.pitch, s.gunIndex, s.mapIndex, s.enemies.size(),
        s.coverBlocks.size(), raylib.cursorHidden, raylib.fullscreen);
}

void PrintTally(const SoakTally& t, const GameState& s) {
    std::printf(
        "soak: %lld deploys; matches ended %lld by hit points and %lld by the clock; %lld kills, %d LODS\n",
        static_cast<long long>(t.deploys), static_cast<long long>(t.matchesEndedByHp),
        static_cast<long long>(t.matchesEndedByClock),
        static_cast<long long>(t.killsOfEarlierMatches + s.kills), s.lods);
    std::printf(
        "soak: %lld blocks placed (at most %zu in one match, %zu bytes of storage); %lld heap allocations "
        "in frames, each growing the bots' or the blocks' array\n",
        static_cast<long long>(t.blocksPlaced), t.mostBlocks, t.mostBlockBytes, t.frameAllocations);
    std::printf(
        "soak: %lld full-screen toggles; %lld close requests and %lld close-button clicks counted, not "
        "obeyed\n",
        static_cast<long long>(t.fullscreenToggles), static_cast<long long>(t.closeRequests),
        static_cast<long long>(t.closeClicks));
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the soak; false at the first broken invariant, or at the end of a long run that missed a part of the
// game, which it reports.
bool Soak(const SoakOptions& options, SoakPosition& position) {
    ResetDouble();
    RaylibDouble& raylib = Double();
    raylib.recording = false;  // the double then never allocates, and a long run keeps no records
    SoakPlayer player{.random = {options.seed}};
    GameState state;  // the sounds stay empty: the double plays nothing
    SoakTally tally;
    const auto started = std::chrono::steady_clock::now();

    for (position.frame = 1; position.frame <= options.frames; position.frame++) {
        const SoakFrameInput input = ScriptFrame(player, raylib, state);
        const SoakFrameStart start = TakeFrameStart(state, raylib);
        const bool kept = RunFrame(state);  // false is counted; the run goes on with the same state
        TallyFrame(state, raylib, start, input, kept, tally);
        const std::string broken = FindViolation(state, raylib, start, input, kept, tally);
        if (!broken.empty()) {
            std::printf("soak: seed %llu frame %lld: broken: %s\n",
                        static_cast<unsigned long long>(options.seed), static_cast<long long>(position.frame),
                        broken.c_str());
            PrintFrame(state, raylib, input);
            std::printf("soak: replay with: scripts/soak --seed %llu --frames %lld\n",
                        static_cast<unsigned long long>(options.seed),
                        static_cast<long long>(position.frame));
            return false;
        }
        if (position.frame % kProgressEveryFrames == 0 && position.frame < options.frames) {
            std::printf("soak: %lld frames, %.1f s\n", static_cast<long long>(position.frame),
                        SecondsSince(started));
            std::fflush(stdout);
        }
    }
    const double seconds = SecondsSince(started);
    std::printf("soak: seed %llu: %lld frames in %.1f s (%.0f frames a second), no invariant broken\n",
                static_cast<unsigned long long>(options.seed), static_cast<long long>(options.frames),
                seconds, static_cast<double>(options.frames) / seconds);
    PrintTally(tally, state);
    const std::string unreached = FindUnreachedPart(state, tally, options.frames);
    if (!unreached.empty()) {
        std::printf("soak: seed %llu: %s in %lld frames: the run did not test what it names\n",
                    static_cast<unsigned long long>(options.seed), unreached.c_str(),
                    static_cast<long long>(options.frames));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: vorn_soak [--frames N] [--seed S]   (N at least 1, both whole numbers)\n");
        return 2;
    }
    std::printf("soak: seed %llu, %lld frames\n", static_cast<unsigned long long>(options.seed),
                static_cast<long long>(options.frames));
    std::fflush(stdout);
    SoakPosition position{options.seed, 0};
    runningSoak = &position;
#ifdef VORN_SOAK_SANITIZED
    SayWhereItDiesOnAnyReport();
#endif
    const bool held = Soak(options, position);
    runningSoak = nullptr;
    return held ? 0 : 1;
}
