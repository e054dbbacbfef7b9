// src/cursor_capture.cpp
#include "cursor_capture.h"

#include <algorithm>

#include "game_state.h"

void CaptureCursor(GameState& state) {
    state.capture.pointerAtCapture = GetMousePosition();
    state.capture.pointerMovedWhileCaptured = false;
    DisableCursor();
}

void FreeCapturedCursor(const GameState& state) {
    if (!IsCursorCaptured()) return;
    EnableCursor();
    // raylib's EnableCursor moves the pointer to the window's middle. Under a Wayland desktop (XWayland) that
    // moves only the X server's pointer, not the one the desktop shows, which a mouse that did not move has
    // left where the capture took it: a click there (DEPLOY after a match, DONE in the studio) landed in the
    // middle. A pointer the mouse moved stays in the middle, as before: where the desktop has it then is not
    // known.
    if (state.capture.pointerMovedWhileCaptured) return;
    SetMousePosition(static_cast<int>(state.capture.pointerAtCapture.x),
                     static_cast<int>(state.capture.pointerAtCapture.y));
}

void SetCursorForStudio(GameState& state) {
    // The studio frees a match's captured cursor as the match's end does, and the cursor is captured
    // again only when the studio closes over a match. A free cursor (the lobby's) is not freed again:
    // raylib's EnableCursor would move the pointer to the window's middle, onto the studio's backpack
    // row, and under a Wayland desktop the game alone would see it there.
    if (state.studioOpen) {
        FreeCapturedCursor(state);
    } else if (!state.inLobby) {
        CaptureCursor(state);
    }
}

void CaptureCursorForMatch(GameState& state) {
    // The DEPLOY click came through the window: it has the focus.
    state.capture.windowFocused = true;
    state.capture.focusSettleFramesLeft = 0;
    state.capture.pointerOnWindow = true;
    state.capture.captureTriesLeft = kCaptureTries;
    state.capture.secondsToNextCapture = 0.0f;
    CaptureCursor(state);
}

namespace {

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
    CursorCapture& capture = state.capture;
    const bool focused = IsWindowFocused();
    const bool cameBack = focused && !capture.windowFocused;
    capture.windowFocused = focused;
    if (capture.focusSettleFramesLeft > 0) capture.focusSettleFramesLeft--;
    capture.secondsToNextCapture = std::max(capture.secondsToNextCapture - dt, 0.0f);
    const bool onWindow = IsCursorOnScreen();
    const bool entered = onWindow && !capture.pointerOnWindow;
    capture.pointerOnWindow = onWindow;
    if (cameBack || onWindow) capture.captureTriesLeft = kCaptureTries;
    const bool slipped = !CaptureIsPointerLock() && focused && !onWindow && IsCursorCaptured() &&
                         capture.captureTriesLeft > 0 && capture.secondsToNextCapture == 0.0f;
    if (!(cameBack || slipped) || !WantsCapturedCursor(state, studioShown)) return entered;
    if (IsCursorCaptured()) {
        EnableCursor();
        DisableCursor();
    }
    capture.secondsToNextCapture = kCaptureTryGapSeconds;
    // A try again drops no frames: raylib puts its own cursor in the middle with the capture, so the try
    // moves nothing, and a pointer that the library never reports back over the window would otherwise have
    // every try take mouse look and the gun from the player for a while.
    if (!cameBack) {
        capture.captureTriesLeft--;
        return entered;
    }
    capture.focusSettleFramesLeft = kFocusSettleFrames;
    return entered;
}

// The click that takes the capture back asks for it again (the browser grants it on the release, a gesture of
// the player's) and stays no shot and no click on the close button until the button comes up.
void FollowRecaptureClick(GameState& state, bool studioShown) {
    CursorCapture& capture = state.capture;
    if (!WantsCapturedCursor(state, studioShown)) {
        capture.recaptureClickHeld = false;
        return;
    }
    if (!IsCursorCaptured() && IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
        capture.recaptureClickHeld = true;
        DisableCursor();
    }
    // The click that brought the window back (it reaches the game with the focus or a frame after it), or a
    // button held from before the player left, is taken the same way.
    const bool settling = !capture.windowFocused || capture.focusSettleFramesLeft > 0;
    if (settling && IsMouseButtonDown(MOUSE_BUTTON_LEFT)) capture.recaptureClickHeld = true;
    if (!IsMouseButtonDown(MOUSE_BUTTON_LEFT)) capture.recaptureClickHeld = false;
}

}  // namespace

bool FollowCursorCapture(GameState& state, bool studioShown, float dt) {
    const Vector2 mouseMove = GetMouseDelta();
    if (IsCursorCaptured() && (mouseMove.x != 0.0f || mouseMove.y != 0.0f))
        state.capture.pointerMovedWhileCaptured = true;
    const bool pointerEntered = FollowWindowFocus(state, studioShown, dt);
    FollowRecaptureClick(state, studioShown);
    return pointerEntered;
}

bool CaptureHeldBack(const GameState& state, bool studioShown) {
    const CursorCapture& capture = state.capture;
    const bool captured = IsCursorCaptured() && capture.windowFocused && capture.focusSettleFramesLeft == 0;
    return WantsCapturedCursor(state, studioShown) && (!captured || capture.recaptureClickHeld);
}
