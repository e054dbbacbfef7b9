// src/vorn_win_clean.cpp
// Start-up, the frame loop, the deploy action and shutdown: the same on every platform. Each platform's main
// (src/platform/) calls them.
#include "vorn_win_clean.h"

#include <algorithm>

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

// A match with the studio closed wants the cursor captured. In a browser the capture is the browser's pointer
// lock, which the browser drops by itself (Esc, another tab, a notification); raylib then reports the cursor
// as shown, and the free cursor would turn the view on its way back to the canvas. On the desktop a captured
// cursor is always hidden, so nothing below ever applies there.
bool WantsCapturedCursor(const GameState& state, bool studioShown) {
    return !state.inLobby && !studioShown;
}

// The click that takes the capture back asks for it again (the browser grants it on the release, a gesture of
// the player's) and stays no shot and no click on the close button until the button comes up.
void FollowRecaptureClick(GameState& state, bool studioShown) {
    if (!WantsCapturedCursor(state, studioShown)) {
        state.recaptureClickHeld = false;
        return;
    }
    if (!IsCursorHidden() && IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
        state.recaptureClickHeld = true;
        DisableCursor();
    }
    if (!IsMouseButtonDown(MOUSE_BUTTON_LEFT)) state.recaptureClickHeld = false;
}

// True while the match wants the cursor captured and does not have it, or the click that takes it back is
// still down: mouse look, firing and the close button then wait, as under the studio.
bool CaptureHeldBack(const GameState& state, bool studioShown) {
    return WantsCapturedCursor(state, studioShown) && (!IsCursorHidden() || state.recaptureClickHeld);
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
    return !FinishDrawing(CaptureHeldBack(state, studioShown));
}

}  // namespace

bool UpdateMatch(GameState& state, float dt) {
    if (AdvanceMatchClock(state, dt)) {
        // Back to the lobby from the next frame on; this one still runs and draws as a match frame.
        state.inLobby = true;
        EnableCursor();
    }
    const bool studioShown = state.studioOpen;
    FollowRecaptureClick(state, studioShown);
    // A cursor the browser holds back pauses mouse look and firing as the studio does.
    const bool lookAndFirePaused = studioShown || CaptureHeldBack(state, studioShown);

    UpdatePlayer(state, dt, lookAndFirePaused);
    if (IsKeyPressed(KEY_Q)) PlaceCoverBlock(state);
    ReadWeaponHotkeys(state);
    UpdateGunfire(state, dt, lookAndFirePaused);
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

bool StartUp(GameState& state) {
    SetConfigFlags(kWindowFlags);
    InitWindow(kWindowWidth, kWindowHeight, kWindowTitle);
    if (!IsWindowReady()) return false;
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
