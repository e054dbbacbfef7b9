// src/vorn_win_clean.cpp
// Start-up, the frame loop, the deploy action and shutdown: the same on every platform. Each platform's main
// (src/entry/) calls them.
#include "vorn_win_clean.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "audio/synth_sound.h"
#include "cursor_capture.h"
#include "game_state.h"
#include "match/cover_blocks.h"
#include "match/enemy_operatives.h"
#include "match/gunfire.h"
#include "match/player_controller.h"
#include "platform/game_sound.h"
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

// On Linux raylib gives the title bar back only after asking for the window's old size on leaving full
// screen, and GNOME's mutter then fits the title bar inside that size: ClearWindowState gives it back first.
void ToggleFullscreenKeepingSize() {
    if (IsWindowFullscreen() && IsWindowState(FLAG_WINDOW_UNDECORATED))
        ClearWindowState(FLAG_WINDOW_UNDECORATED);
    ToggleFullscreen();
}

// Shift+F everywhere, Esc before the first deploy, O for the outfit studio.
void HandleShellKeys(GameState& state) {
    const bool shiftHeld = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT);
    if (shiftHeld && IsKeyPressed(KEY_F)) ToggleFullscreenKeepingSize();

    // Esc only leaves full screen, and only until the first match: in a match it is left to the player.
    if (!state.everDeployed && IsKeyPressed(KEY_ESCAPE) && IsWindowFullscreen())
        ToggleFullscreenKeepingSize();

    if (IsKeyPressed(KEY_O)) {
        state.studioOpen = !state.studioOpen;
        SetCursorForStudio(state);
    }
}

// Draws the close button last, over everything; true when it was clicked and `clicksHeld` is false.
bool FinishDrawing(bool clicksHeld = false) {
    const bool closeClicked = DrawCloseButton() && !clicksHeld;
    EndDrawing();
    return closeClicked;
}

// Returns false when the close button was clicked.
bool RunLobbyFrame(GameState& state) {
    SetLobbyCamera(state);
    BeginDrawing();
    DrawLobbyTurntable(state);
    if (DrawLobbyScreen(state)) StartMatch(state);  // DEPLOY clicked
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
    return !FinishDrawing(CaptureHeldBack(state, studioShown));
}

}  // namespace

bool UpdateMatch(GameState& state, float dt) {
    const bool matchOver = AdvanceMatchClock(state, dt);
    const bool studioShown = state.studioOpen;
    const bool pointerEntered = FollowCursorCapture(state, studioShown, dt);
    const bool captureHeldBack = CaptureHeldBack(state, studioShown);
    // Applied after the capture rules, so that a click taking the capture back stays held in the last frame.
    if (matchOver) {
        // This frame still runs and draws as a match frame; the lobby shows from the next one.
        state.inLobby = true;
        FreeCursorAtMatchEnd(state, studioShown);
    }

    UpdatePlayer(state, dt, studioShown || captureHeldBack || pointerEntered);
    if (IsKeyPressed(KEY_Q)) PlaceCoverBlock(state);
    ReadWeaponHotkeys(state);
    UpdateGunfire(state, dt, studioShown || captureHeldBack);
    UpdateEnemies(state, dt);
    UpdateMatchCamera(state);
    return studioShown;
}

bool RunFrame(GameState& state) {
    if (WindowShouldClose()) return false;
    const float rawFrameTime = GetFrameTime();
    FollowFramePacing(state, rawFrameTime);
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
    CaptureCursorForMatch(state);
    state.everDeployed = true;
}

constexpr int kNoExitKey = 0;

// The shot: a falling sweep buried in noise. The hit: a short rising tone.
constexpr float kShotStartHz = 410.0f;
constexpr float kShotEndHz = 80.0f;
constexpr float kShotSeconds = 0.12f;
constexpr float kHitStartHz = 1200.0f;
constexpr float kHitEndHz = 1600.0f;
constexpr float kHitSeconds = 0.06f;

bool StartUp(GameState& state, FramePacing pacing) {
    SetConfigFlags(pacing == FramePacing::ToDisplay ? kPacedWindowFlags : kWindowFlags);
    InitWindow(kWindowWidth, kWindowHeight, kWindowTitle);
    if (!IsWindowReady()) return false;
    StartFramePacing(state, pacing);
    SetExitKey(kNoExitKey);
    OpenGameSound();
    MakeGameSounds(state);
    return true;
}

void MakeGameSounds(GameState& state) {
    state.shotSound = MakeSynthSound(kShotStartHz, kShotEndHz, kShotSeconds, true);
    state.hitSound = MakeSynthSound(kHitStartHz, kHitEndHz, kHitSeconds, false);
}

// CloseGameSound waits for ever for raylib's audio thread when the sound server died under it: past this
// deadline the device is left behind and the window closes.
constexpr float kSoundCloseDeadlineSeconds = 0.25f;

void ShutDown(GameState& state) {
    CallWithin(CloseGameSound, kSoundCloseDeadlineSeconds);
    CloseWindow();
    ReleaseMatchArrays(state);
}

namespace {

void* RunHelperCall(void* task) {
    auto* call = static_cast<std::packaged_task<void()>*>(task);
    (*call)();
    delete call;
    return nullptr;
}

}  // namespace

bool CallWithin(void (*call)(), float seconds) {
    auto* task = new std::packaged_task<void()>(call);
    std::future<void> finished = task->get_future();
    pthread_t helper;
    if (pthread_create(&helper, nullptr, RunHelperCall, task) != 0) {
        RunHelperCall(task);  // no thread to be had (a browser page without threads): the call runs here
        return true;
    }
    pthread_detach(helper);
    return finished.wait_for(std::chrono::duration<float>(seconds)) == std::future_status::ready;
}
