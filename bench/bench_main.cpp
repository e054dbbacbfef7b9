// bench/bench_main.cpp
// vorn_bench: how close the game's match frame comes to raylib's own cost for the very same primitives, how
// it grows with cover blocks, what the update step costs, and what start-up costs against a bare window.
//
//   vorn_bench [--frames N] [--rounds R] [--blocks B]
//
// Each scene runs R rounds of N game frames and R rounds of N floor frames, interleaved; start-up runs R
// times for the game and R times for a bare window, each in a child process of its own. Figures are medians.
// --blocks measures the one scene with B blocks instead of the four. docs/PERFORMANCE.md tells how to read
// the table.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_scene.h"
#include "counting_heap.h"
#include "frame_recording.h"
#include "game_state.h"
#include "match/cover_blocks.h"
#include "raylib.h"
#include "vorn_win_clean.h"

namespace {

// Short rounds, many of them: game and floor take turns often, so that a change in the machine's speed falls
// on both alike, and the bots walk only a few units in a round.
constexpr int kDefaultFramesPerRound = 20;
constexpr int kDefaultRounds = 15;
constexpr int kWarmUpFrames = 5;  // per scene and kind of frame, before anything is timed or counted
constexpr std::array<int, 4> kSceneBlockCounts = {0, 100, 1000, 10000};
constexpr float kLargestFrameStepSeconds = 0.05f;  // the game's cap on a match frame's step
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kNanosecondsPerMillisecond = 1.0e6;
constexpr double kKibPerMib = 1024.0;
constexpr double kPercent = 100.0;

// Frames are timed: none of them waits for the display, in the game or in the bare window (kWindowFlags asks
// for no vertical sync).
constexpr FramePacing kBenchPacing = FramePacing::Uncapped;

// The bare window that start-up is measured against opens with the game's own flags, size and title
// (vorn_win_clean.h) and draws one cleared frame.
constexpr Color kBareClearColor = {10, 14, 22, 255};

constexpr long kLargestCount = 1000000;  // of frames, rounds or blocks on the command line

constexpr const char* kStartUpFlag = "--start-up";
// The child's line: CPU milliseconds, wall milliseconds, then peak RSS in KiB.
constexpr const char* kStartUpReport = "start-up";

using Clock = std::chrono::steady_clock;

struct Options {
    int framesPerRound = kDefaultFramesPerRound;
    int rounds = kDefaultRounds;
    int blocks = -1;  // the one scene to measure; every scene when negative
};

struct SceneFigures {
    int blocks;
    double gameMs;               // median CPU time of a match frame
    double floorMs;              // median CPU time of the same primitives replayed
    double gameWallMs;           // median wall time of a match frame
    double floorWallMs;          // median wall time of a floor frame
    double ratio;                // game/floor: the median over the rounds of their CPU times' ratio
    double updateMs;             // median of the update step alone
    double allocationsPerFrame;  // operator new calls per steady match frame
};

struct StartUpFigures {
    double gameMs;  // median CPU time to the first presented frame
    double bareMs;
    double gameWallMs;  // median wall time to the first presented frame
    double bareWallMs;
    double gamePeakMib;
    double barePeakMib;
};

[[noreturn]] void Fail(const char* message) {
    std::fprintf(stderr, "vorn_bench: %s\n", message);
    std::exit(1);
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process so far, every thread of it (the GL driver's rasterizer threads too).
double ProcessCpuMs() {
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * kMillisecondsPerSecond +
           static_cast<double>(now.tv_nsec) / kNanosecondsPerMillisecond;
}

// One timed frame: wall time and CPU time.
struct FrameTimes {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

template <typename Frame>
void TimeFrame(FrameTimes& times, Frame frame) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    frame();
    times.cpuMs.push_back(ProcessCpuMs() - cpuStart);
    times.wallMs.push_back(MillisecondsSince(start));
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// The median of the last `count` values.
double MedianOfLast(const std::vector<double>& values, int count) {
    return Median(std::vector<double>(values.end() - count, values.end()));
}

// The process's peak resident set so far, in KiB.
long PeakRssKib() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    std::fclose(status);
    return kib;
}

void RunGameFrame(GameState& state) {
    if (!RunFrame(state)) Fail("the window was asked to close during the run");
    if (state.inLobby) Fail("the match ended during a round: run fewer frames a round");
}

void RunFloorFrame(const std::vector<Primitive>& floorFrame) {
    BeginDrawing();
    Replay(floorFrame);
    EndDrawing();
}

// The game's first frame at deploy, call by call: what the floor draws.
std::vector<Primitive> RecordFloorFrame(GameState& state, int blocks) {
    std::vector<Primitive> frame;
    DeployBenchScene(state, blocks);
    StartRecording(frame);
    RunGameFrame(state);
    StopRecording();
    if (frame.empty() || frame.front().kind != PrimitiveKind::Clear) Fail("the recorded frame draws nothing");
    return frame;
}

// One round of game frames, each timed; the operator new calls they made are added to `allocations`.
void RunGameRound(GameState& state, int blocks, int frames, FrameTimes& times, long long& allocations) {
    DeployBenchScene(state, blocks);
    const long long before = CurrentHeapUse().allocations;
    for (int i = 0; i < frames; i++) {
        TimeFrame(times, [&] { RunGameFrame(state); });
    }
    allocations += CurrentHeapUse().allocations - before;
}

void RunFloorRound(const std::vector<Primitive>& floorFrame, int frames, FrameTimes& times) {
    for (int i = 0; i < frames; i++) {
        TimeFrame(times, [&] { RunFloorFrame(floorFrame); });
    }
}

// The update step alone (clock, player, gunfire, bots, camera), given the step the game frames had.
double MedianUpdateMs(GameState& state, int blocks, float dt, const Options& options) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(options.rounds * options.framesPerRound));
    for (int round = 0; round < options.rounds; round++) {
        DeployBenchScene(state, blocks);
        for (int i = 0; i < options.framesPerRound; i++) {
            const Clock::time_point start = Clock::now();
            UpdateMatch(state, dt);
            ms.push_back(MillisecondsSince(start));
        }
    }
    return Median(ms);
}

SceneFigures MeasureScene(GameState& state, int blocks, const Options& options) {
    DeployBenchScene(state, blocks);
    for (int i = 0; i < kWarmUpFrames; i++) {
        RunGameFrame(state);
    }
    const std::vector<Primitive> floorFrame = RecordFloorFrame(state, blocks);
    for (int i = 0; i < kWarmUpFrames; i++) {
        RunFloorFrame(floorFrame);
    }

    FrameTimes game;
    FrameTimes floor;
    const size_t samples = static_cast<size_t>(options.rounds * options.framesPerRound);
    for (FrameTimes* times : {&game, &floor}) {
        times->wallMs.reserve(samples);
        times->cpuMs.reserve(samples);
    }
    long long allocations = 0;
    std::vector<double> roundRatios;
    // Game and floor take turns, each going first every other round, so that a drift of the machine's speed
    // falls on both alike; the ratio is taken round by round, between two runs made close together in time.
    for (int round = 0; round < options.rounds; round++) {
        if (round % 2 == 0) {
            RunGameRound(state, blocks, options.framesPerRound, game, allocations);
            RunFloorRound(floorFrame, options.framesPerRound, floor);
        } else {
            RunFloorRound(floorFrame, options.framesPerRound, floor);
            RunGameRound(state, blocks, options.framesPerRound, game, allocations);
        }
        roundRatios.push_back(MedianOfLast(game.cpuMs, options.framesPerRound) /
                              MedianOfLast(floor.cpuMs, options.framesPerRound));
    }

    SceneFigures figures = {};
    figures.blocks = blocks;
    figures.gameMs = Median(game.cpuMs);
    figures.floorMs = Median(floor.cpuMs);
    figures.ratio = Median(roundRatios);
    figures.gameWallMs = Median(game.wallMs);
    figures.floorWallMs = Median(floor.wallMs);
    const float dt =
        std::min(static_cast<float>(figures.gameWallMs / kMillisecondsPerSecond), kLargestFrameStepSeconds);
    figures.updateMs = MedianUpdateMs(state, blocks, dt, options);
    figures.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(samples);
    return figures;
}

// In a child process: the game's real start-up to its first presented lobby frame, or a bare window's first
// frame; prints the time and the peak RSS.
int RunStartUpChild(bool game) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    double ms = 0.0;
    double cpuMs = 0.0;
    long peakKib = 0;
    if (game) {
        GameState state;
        if (!StartUp(state, kBenchPacing)) return 1;
        if (!RunFrame(state)) return 1;
        ms = MillisecondsSince(start);
        cpuMs = ProcessCpuMs() - cpuStart;
        peakKib = PeakRssKib();
        ShutDown(state);
    } else {
        SetConfigFlags(kWindowFlags);
        InitWindow(kWindowWidth, kWindowHeight, kWindowTitle);
        if (!IsWindowReady()) return 1;
        BeginDrawing();
        ClearBackground(kBareClearColor);
        EndDrawing();
        ms = MillisecondsSince(start);
        cpuMs = ProcessCpuMs() - cpuStart;
        peakKib = PeakRssKib();
        CloseWindow();
    }
    std::printf("%s %.3f %.3f %ld\n", kStartUpReport, cpuMs, ms, peakKib);
    return 0;
}

std::string OwnPath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) Fail("cannot find its own executable to start the start-up runs");
    return std::string(path, static_cast<size_t>(length));
}

// The figures of several start-ups of one kind.
struct StartUpRuns {
    std::vector<double> cpuMs;
    std::vector<double> wallMs;
    std::vector<double> peakMib;
};

// Runs one start-up child and reads its report; the library's own output is left aside.
void RunStartUpOnce(const std::string& self, const char* kind, StartUpRuns& runs) {
    const std::string command = "'" + self + "' " + kStartUpFlag + " " + kind + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) Fail("cannot start a start-up run");
    char line[512];
    double cpuMs = -1.0;
    double wallMs = -1.0;
    long kib = 0;
    const size_t reportLength = std::strlen(kStartUpReport);
    while (std::fgets(line, sizeof line, child) != nullptr) {
        if (std::strncmp(line, kStartUpReport, reportLength) == 0 && line[reportLength] == ' ') {
            std::sscanf(line + reportLength, "%lf %lf %ld", &cpuMs, &wallMs, &kib);
        }
    }
    if (pclose(child) != 0 || cpuMs < 0.0) Fail("a start-up run failed");
    runs.cpuMs.push_back(cpuMs);
    runs.wallMs.push_back(wallMs);
    runs.peakMib.push_back(static_cast<double>(kib) / kKibPerMib);
}

StartUpFigures MeasureStartUp(const Options& options) {
    const std::string self = OwnPath();
    StartUpRuns game;
    StartUpRuns bare;
    for (int round = 0; round < options.rounds; round++) {
        RunStartUpOnce(self, "game", game);
        RunStartUpOnce(self, "bare", bare);
    }
    return {Median(game.cpuMs),  Median(bare.cpuMs),   Median(game.wallMs),
            Median(bare.wallMs), Median(game.peakMib), Median(bare.peakMib)};
}

// Frame rows: CPU milliseconds per frame (every thread of the process), their ratio, the wall milliseconds,
// the update step and its share of the frame's CPU time, operator new calls per frame. Start-up and memory
// rows: the game's real start-up against a bare window.
void PrintTable(const std::vector<SceneFigures>& scenes, const StartUpFigures& startUp) {
    std::printf("%-32s %9s %9s %9s %9s %9s %10s %8s %7s\n", "figure", "game", "baseline", "game/base",
                "game wall", "base wall", "update ms", "update %", "allocs");
    for (const SceneFigures& s : scenes) {
        char figure[64];
        std::snprintf(figure, sizeof figure, "match frame CPU ms, %d blocks", s.blocks);
        std::printf("%-32s %9.3f %9.3f %9.2f %9.3f %9.3f %10.5f %8.4f %7.2f\n", figure, s.gameMs, s.floorMs,
                    s.ratio, s.gameWallMs, s.floorWallMs, s.updateMs, kPercent * s.updateMs / s.gameMs,
                    s.allocationsPerFrame);
    }
    std::printf("%-32s %9.1f %9.1f %9.2f %9.1f %9.1f %10s %8s %7s\n", "start-up CPU ms to first frame",
                startUp.gameMs, startUp.bareMs, startUp.gameMs / startUp.bareMs, startUp.gameWallMs,
                startUp.bareWallMs, "-", "-", "-");
    char difference[32];
    std::snprintf(difference, sizeof difference, "%+.2fMiB", startUp.gamePeakMib - startUp.barePeakMib);
    std::printf("%-32s %9.2f %9.2f %9s %9s %9s %10s %8s %7s\n", "peak RSS MiB at first frame",
                startUp.gamePeakMib, startUp.barePeakMib, difference, "-", "-", "-", "-", "-");
}

bool ReadCount(const char* text, int& count, long smallest) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < smallest || value > kLargestCount) return false;
    count = static_cast<int>(value);
    return true;
}

[[noreturn]] void Usage() {
    std::fputs("usage: vorn_bench [--frames N] [--rounds R] [--blocks B]\n", stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kStartUpFlag) == 0) {
        return RunStartUpChild(std::strcmp(argv[2], "game") == 0);
    }
    Options options;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) Usage();
        const bool read = std::strcmp(argv[i], "--frames") == 0
                              ? ReadCount(argv[i + 1], options.framesPerRound, 1)
                          : std::strcmp(argv[i], "--rounds") == 0 ? ReadCount(argv[i + 1], options.rounds, 1)
                          : std::strcmp(argv[i], "--blocks") == 0 ? ReadCount(argv[i + 1], options.blocks, 0)
                                                                  : false;
        if (!read) Usage();
    }

    SetTraceLogLevel(LOG_WARNING);  // the library's start-up report would bury the table
    GameState state;
    if (!StartUp(state, kBenchPacing)) return 1;
    std::printf(
        "vorn_bench: per scene %d rounds of %d game frames and as many of floor frames; %d start-ups "
        "of the game and of a bare window\n",
        options.rounds, options.framesPerRound, options.rounds);
    std::fflush(stdout);
    std::vector<SceneFigures> scenes;
    for (const int blocks : kSceneBlockCounts) {
        if (options.blocks < 0) scenes.push_back(MeasureScene(state, blocks, options));
    }
    if (options.blocks >= 0) scenes.push_back(MeasureScene(state, options.blocks, options));
    ShutDown(state);

    const StartUpFigures startUp = MeasureStartUp(options);
    PrintTable(scenes, startUp);
    double worst = 0.0;
    for (const SceneFigures& s : scenes) {
        worst = std::max(worst, s.ratio);
    }
    std::printf("worst game/floor frame-cost ratio: %.2f\n", worst);
    return 0;
}
