// src/vorn_win_clean.cpp
// The entry point, the frame loop and the deploy action.
#include "vorn_win_clean.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "audio/synth_sound.h"
#include "game_state.h"
#include "match/cover_blocks.h"
#include "match/enemy_operatives.h"
#include "match/gunfire.h"
#include "match/player_controller.h"
#include "raylib.h"
#include "render/arena_scene.h"
#include "render/lobby_screen.h"
#include "render/match_hud.h"
#include "render/outfit_studio.h"

constexpr float kLargestFrameStepSeconds = 0.05f;  // slower frames run the match slower than real time
constexpr int kMatchStartHp = 100;
constexpr float kMatchLengthSeconds = 900.0f;
constexpr Vector3 kMatchStartPosition = {0.0f, 0.0f, 6.0f};

namespace {

// Shift+F everywhere, Esc before the first deploy, O for the outfit studio.
void HandleShellKeys(GameState& state) {
    const bool shiftHeld = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT);
    if (shiftHeld && IsKeyPressed(KEY_F)) ToggleFullscreen();

    // Esc only leaves full screen, and only until the first match: in a match it is left to the player.
    if (!state.everDeployed && IsKeyPressed(KEY_ESCAPE) && IsWindowFullscreen()) ToggleFullscreen();

    if (IsKeyPressed(KEY_O)) {
        state.studioOpen = !state.studioOpen;
        // The cursor is captured again only when the studio closes over a match.
        if (state.studioOpen || state.inLobby) {
            EnableCursor();
        } else {
            DisableCursor();
        }
    }
}

// Draws the close button last, over everything; true when it was clicked.
bool FinishDrawing() {
    const bool closeClicked = DrawCloseButton();
    EndDrawing();
    return closeClicked;
}

// Returns false when the close button was clicked.
bool RunLobbyFrame(GameState& state) {
    SetLobbyCamera(state);
    BeginDrawing();
    DrawLobbyTurntable(state);
    DrawLobbyScreen(state);  // a DEPLOY click starts the match here
    // Taken after the lobby's clicks, so its outfit button shows the overlay in this same frame.
    const bool studioShown = state.studioOpen;
    if (studioShown) DrawOutfitStudio(state);
    return !FinishDrawing();
}

// Returns false when the close button was clicked.
bool RunMatchFrame(GameState& state, float rawFrameTime) {
    const bool studioShown = UpdateMatch(state, std::min(rawFrameTime, kLargestFrameStepSeconds));
    BeginDrawing();
    DrawArenaScene(state);
    DrawMatchHud(state);
    if (studioShown) DrawOutfitStudio(state);
    return !FinishDrawing();
}

}  // namespace

bool UpdateMatch(GameState& state, float dt) {
    if (AdvanceMatchClock(state, dt)) {
        // Back to the lobby from the next frame on; this one still runs and draws as a match frame.
        state.inLobby = true;
        EnableCursor();
    }
    const bool studioShown = state.studioOpen;

    UpdatePlayer(state, dt, studioShown);
    if (IsKeyPressed(KEY_Q)) PlaceCoverBlock(state);
    ReadWeaponHotkeys(state);
    UpdateGunfire(state, dt, studioShown);
    UpdateEnemies(state, dt);
    UpdateMatchCamera(state);
    return studioShown;
}

bool RunFrame(GameState& state) {
    if (WindowShouldClose()) return false;
    const float rawFrameTime = GetFrameTime();
    HandleShellKeys(state);
    return state.inLobby ? RunLobbyFrame(state) : RunMatchFrame(state, rawFrameTime);
}

void StartMatch(GameState& state) {
    state.inLobby = false;
    state.studioOpen = false;
    state.hp = kMatchStartHp;
    state.kills = 0;
    state.matchTimeLeft = kMatchLengthSeconds;
    state.playerPos = kMatchStartPosition;
    // Emptied, not released: the storage is kept for the new match.
    state.enemies.clear();
    state.coverBlocks.clear();
    SpawnEnemies(state);
    DisableCursor();
    state.everDeployed = true;
}

constexpr unsigned int kWindowFlags = FLAG_MSAA_4X_HINT | FLAG_WINDOW_RESIZABLE;
constexpr int kWindowWidth = 1280;  // pixels at start
constexpr int kWindowHeight = 720;  // pixels at start
constexpr const char* kWindowTitle = "VORN ROYALE v1.10 // WINDOWS EDITION";
constexpr int kNoExitKey = 0;

// The shot: a falling sweep buried in noise. The hit: a short rising tone.
constexpr float kShotStartHz = 410.0f;
constexpr float kShotEndHz = 80.0f;
constexpr float kShotSeconds = 0.12f;
constexpr float kHitStartHz = 1200.0f;
constexpr float kHitEndHz = 1600.0f;
constexpr float kHitSeconds = 0.06f;

#ifndef __EMSCRIPTEN__
// The windowing library that raylib carries. raylib goes on after a window it could not make and crashes in
// its first OpenGL call, so the game asks the library itself whether the display answers, and watches
// raylib's own call that makes the window and its OpenGL 3.3 context (see main).
extern "C" {
struct GLFWwindow;
int glfwInit(void);
void glfwTerminate(void);
}
#endif

namespace {

// Left initialised when the display answers: InitWindow's own glfwInit then returns at once instead of
// connecting to the display a second time, and CloseWindow terminates it. In a browser the page's canvas is
// the display; a browser without WebGL fails InitWindow, which returns.
bool DisplayCanBeOpened() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    if (glfwInit() != 0) return true;
    glfwTerminate();
    return false;
#endif
}

void ReportWindowFailure() {
    std::fputs(
        "vorn_royale: could not open the game window: check that a display is reachable (DISPLAY) and offers "
        "OpenGL 3.3\n",
        stderr);
}

}  // namespace

bool StartUp(GameState& state) {
    if (!DisplayCanBeOpened()) {
        ReportWindowFailure();
        return false;
    }
    SetConfigFlags(kWindowFlags);
    InitWindow(kWindowWidth, kWindowHeight, kWindowTitle);
    if (!IsWindowReady()) {
        ReportWindowFailure();
        return false;
    }
    SetExitKey(kNoExitKey);
    InitAudioDevice();
    MakeGameSounds(state);
    return true;
}

void MakeGameSounds(GameState& state) {
    state.shotSound = MakeSynthSound(kShotStartHz, kShotEndHz, kShotSeconds, true);
    state.hitSound = MakeSynthSound(kHitStartHz, kHitEndHz, kHitSeconds, false);
}

void ShutDown(GameState& state) {
    CloseAudioDevice();
    CloseWindow();
    ReleaseMatchArrays(state);
}

#ifndef VORN_WITHOUT_MAIN
constexpr int kWindowFailureStatus = 1;  // the program's exit status when its window cannot be opened
#endif

#if !defined(VORN_WITHOUT_MAIN) && !defined(__EMSCRIPTEN__)

// The game's link routes raylib's call of glfwCreateWindow through here (the linker's --wrap). A display that
// answers but cannot give the window its OpenGL 3.3 context (no GLX, or an older OpenGL) fails here, inside
// InitWindow, which would crash a moment later: the game says why and ends instead. Watching the one call
// costs nothing when all is well, where a probe window would make a second OpenGL context at every start.
extern "C" GLFWwindow* __real_glfwCreateWindow(int width, int height, const char* title, void* monitor,
                                               GLFWwindow* share);
extern "C" GLFWwindow* __wrap_glfwCreateWindow(int width, int height, const char* title, void* monitor,
                                               GLFWwindow* share) {
    GLFWwindow* window = __real_glfwCreateWindow(width, height, title, monitor, share);
    if (window == nullptr) {
        ReportWindowFailure();
        std::exit(kWindowFailureStatus);
    }
    return window;
}

int main() {
    GameState state;  // every field at its start-up value but the two sounds, which StartUp makes
    if (!StartUp(state)) return kWindowFailureStatus;
    while (RunFrame(state)) {
    }
    ShutDown(state);
    return 0;
}

#elif !defined(VORN_WITHOUT_MAIN)

// In a browser the browser owns the loop: it calls RunBrowserFrame once for every frame it presents. The
// program's end reaches the page as Module.onExit, called with the exit status.
#include <emscripten/emscripten.h>

constexpr int kBrowserOwnFrameRate = 0;  // frames per second; 0 runs at the browser's own frame rate
constexpr bool kLoopForever = true;      // main stops at the loop as if it looped; no code after it runs

namespace {

void RunBrowserFrame(void* game) {
    GameState* state = static_cast<GameState*>(game);
    if (RunFrame(*state)) return;
    emscripten_cancel_main_loop();
    ShutDown(*state);
    delete state;
    emscripten_force_exit(0);
}

}  // namespace

int main() {
    GameState* state = new GameState;  // on the heap: the loop runs after main has stopped
    if (!StartUp(*state)) {
        delete state;
        emscripten_force_exit(kWindowFailureStatus);
    }
    emscripten_set_main_loop_arg(RunBrowserFrame, state, kBrowserOwnFrameRate, kLoopForever);
}

#endif
