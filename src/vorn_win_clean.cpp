// src/vorn_win_clean.cpp
// Start-up, the frame loop, the deploy action and shutdown: the same on every platform. Each platform's main
// (src/platform/) calls them.
#include "vorn_win_clean.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "audio/synth_sound.h"
#include "game_state.h"
#include "match/cover_blocks.h"
#include "match/enemy_operatives.h"
#include "match/gunfire.h"
#include "match/player_controller.h"
#include "platform/cursor_capture.h"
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

// Full screen on or off. On Linux raylib takes the window's title bar away for full screen, and on leaving it
// gives it back only after asking for the window's old size: GNOME's mutter, when it reads that late, fits
// the title bar into that size, and the window comes back a title bar shorter and lower. Given back first,
// the title bar is there whenever a window manager puts the old size back.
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
        // The studio frees a match's captured cursor as the match's end does, and the cursor is captured
        // again only when the studio closes over a match. A free cursor (the lobby's) is not freed again:
        // raylib's EnableCursor would move the pointer to the window's middle, onto the studio's backpack
        // row, and under a Wayland desktop the game alone would see it there.
        if (state.studioOpen) {
            if (IsCursorCaptured()) FreeCapturedCursor(state);
        } else if (!state.inLobby) {
            CaptureCursor(state);
        }
    }
}

// A match with the studio closed wants the cursor captured. In a browser the capture is the browser's pointer
// lock, which the browser drops by itself (Esc, another tab, a notification); the page then reports the
// cursor as not captured, and the free cursor would turn the view on its way back to the canvas. On the
// desktop the windowing library lets the pointer go while another window has the focus, and raylib goes on
// reporting the cursor as captured: there the focus tells.
bool WantsCapturedCursor(const GameState& state, bool studioShown) {
    return !state.inLobby && !studioShown;
}

// The player went to another window and came back. Away, the pointer wanders over the game's window, and
// the windowing library reports where it enters even while the cursor is captured; on the way back it moves
// the pointer to the window's middle and takes the capture again, which can fail while the window manager
// still holds its own. So the game lets the cursor go and captures it afresh itself, and drops the movement
// of the first frames back. A browser has already let the capture go (the page reports it lost): the
// page and the click that takes it back see to it, as for any other loss of the pointer lock.
// A capture that did not take shows as the pointer off the window while the window has the focus; a restore
// from the task bar, whose focus goes and comes back inside one of raylib's event waits, unseen by the
// frames, leaves it so too, and the window manager may still hold its own grab for a while. It is taken again
// the same way, a tenth of a second apart and at most kCaptureTries times; the tries come back once the
// pointer is seen over the window again (a library that never reports it back is not captured again every few
// frames). Returns true when the pointer came onto the window in this frame: the windowing library then
// reports where it entered, whenever that is after the focus came back, and that jump turns nothing.
bool FollowWindowFocus(GameState& state, bool studioShown, float dt) {
    const bool focused = IsWindowFocused();
    const bool cameBack = focused && !state.windowFocused;
    state.windowFocused = focused;
    if (state.focusSettleFramesLeft > 0) state.focusSettleFramesLeft--;
    state.secondsToNextCapture = std::max(state.secondsToNextCapture - dt, 0.0f);
    const bool onWindow = IsCursorOnScreen();
    const bool entered = onWindow && !state.pointerOnWindow;
    state.pointerOnWindow = onWindow;
    if (cameBack || onWindow) state.captureTriesLeft = kCaptureTries;
    const bool slipped = !state.captureIsPointerLock && focused && !onWindow && IsCursorCaptured() &&
                         state.captureTriesLeft > 0 && state.secondsToNextCapture == 0.0f;
    if (!(cameBack || slipped) || !WantsCapturedCursor(state, studioShown)) return entered;
    if (IsCursorCaptured()) {
        EnableCursor();
        DisableCursor();
    }
    state.secondsToNextCapture = kCaptureTryGapSeconds;
    // A try again drops no frames: raylib puts its own cursor in the middle with the capture, so the try
    // moves nothing, and a pointer that the library never reports back over the window would otherwise have
    // every try take mouse look and the gun from the player for a while.
    if (!cameBack) {
        state.captureTriesLeft--;
        return entered;
    }
    state.focusSettleFramesLeft = kFocusSettleFrames;
    return entered;
}

// The click that takes the capture back asks for it again (the browser grants it on the release, a gesture of
// the player's) and stays no shot and no click on the close button until the button comes up.
void FollowRecaptureClick(GameState& state, bool studioShown) {
    if (!WantsCapturedCursor(state, studioShown)) {
        state.recaptureClickHeld = false;
        return;
    }
    if (!IsCursorCaptured() && IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
        state.recaptureClickHeld = true;
        DisableCursor();
    }
    // The click that brought the window back (it reaches the game with the focus or a frame after it), or a
    // button held from before the player left, is taken the same way.
    const bool settling = !state.windowFocused || state.focusSettleFramesLeft > 0;
    if (settling && IsMouseButtonDown(MOUSE_BUTTON_LEFT)) state.recaptureClickHeld = true;
    if (!IsMouseButtonDown(MOUSE_BUTTON_LEFT)) state.recaptureClickHeld = false;
}

// True while the match wants the cursor captured and does not have it (the window without the focus, or the
// cursor not captured), in the first frames after the focus came back, or while the click that takes the
// capture back is still down: mouse look, firing and the close button then wait, as under the studio. That
// click stays held in the match's last frame too, which already wants no capture.
bool CaptureHeldBack(const GameState& state, bool studioShown) {
    const bool captured = IsCursorCaptured() && state.windowFocused && state.focusSettleFramesLeft == 0;
    return state.recaptureClickHeld || (WantsCapturedCursor(state, studioShown) && !captured);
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
    const bool matchOver = AdvanceMatchClock(state, dt);
    const Vector2 mouseMove = GetMouseDelta();
    if (IsCursorCaptured() && (mouseMove.x != 0.0f || mouseMove.y != 0.0f))
        state.pointerMovedWhileCaptured = true;
    const bool studioShown = state.studioOpen;
    const bool pointerEntered = FollowWindowFocus(state, studioShown, dt);
    FollowRecaptureClick(state, studioShown);
    // A cursor not captured, by the browser or in another window, pauses mouse look and firing as the studio
    // does.
    const bool lookAndFirePaused = studioShown || CaptureHeldBack(state, studioShown);
    if (matchOver) {
        // Back to the lobby from the next frame on; this one still runs and draws as a match frame, with the
        // capture held back as the match had it above (a click taking it back fires no shot). A cursor the
        // studio has already freed is left as it is: raylib's EnableCursor puts the pointer in the window's
        // middle, away from where the player's hand has it (on the close button, say). A captured one that
        // the mouse did not move comes back where the capture took it (on DEPLOY), where a Wayland desktop
        // still shows it. A pointer lock the browser dropped is given up too, or the page would go on asking
        // for it over the lobby.
        state.inLobby = true;
        if (IsCursorCaptured() || (state.captureIsPointerLock && !studioShown)) FreeCapturedCursor(state);
    }

    UpdatePlayer(state, dt, lookAndFirePaused || pointerEntered);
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
    // The DEPLOY click came through the window: it has the focus.
    state.windowFocused = true;
    state.focusSettleFramesLeft = 0;
    state.recaptureClickHeld = false;  // a click held as the last match ended
    state.pointerOnWindow = true;
    state.captureTriesLeft = kCaptureTries;
    state.secondsToNextCapture = 0.0f;
    CaptureCursor(state);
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

// A sound server that died under the game (it crashed, or was restarted after an update) leaves raylib's
// audio thread waiting for ever on the dead connection, and closing the audio device waits for that thread:
// past this deadline the game leaves the audio device behind and goes on to close the window.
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
