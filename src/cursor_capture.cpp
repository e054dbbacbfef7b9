// src/cursor_capture.cpp
#include "cursor_capture.h"

#include <algorithm>

#include "game_state.h"

namespace {

// Captures the cursor for mouse look, noting where the free pointer stands.
void CaptureCursor(GameState& state) {
    state.capture.pointerAtCapture = GetMousePosition();
    state.capture.pointerMovedWhileCaptured = false;
    DisableCursor();
}

void FreeCursor(const GameState& state) {
    EnableCursor();
    // Under XWayland EnableCursor's move to the middle reaches the X server only; the desktop still shows a
    // still mouse's pointer at pointerAtCapture, where the next click lands.
    if (state.capture.pointerMovedWhileCaptured) return;
    SetMousePosition(static_cast<int>(state.capture.pointerAtCapture.x),
                     static_cast<int>(state.capture.pointerAtCapture.y));
}

// True when freeing has something to free: a captured cursor or, in a page, the pointer lock that the page
// still asks for while `matchWantsCapture` after the browser dropped it (its line would stay up over the
// lobby or the studio, and take their next click for the lock). A free cursor is left alone, since
// EnableCursor would move it to the window's middle.
bool CursorToFree(bool matchWantsCapture) {
    return IsCursorCaptured() || (CaptureIsPointerLock() && matchWantsCapture);
}

}  // namespace

void FreeCursorAtMatchEnd(const GameState& state, bool studioShown) {
    if (CursorToFree(!studioShown)) FreeCursor(state);
}

void SetCursorForStudio(GameState& state) {
    if (state.studioOpen) {
        if (CursorToFree(!state.inLobby)) FreeCursor(state);
    } else if (!state.inLobby) {
        CaptureCursor(state);
    }
}

void CaptureCursorForMatch(GameState& state) {
    state.capture.recaptureClickHeld = false;  // a click held as the last match ended
    state.capture.windowFocused = true;
    state.capture.focusSettleFramesLeft = 0;
    state.capture.pointerOnWindow = true;
    state.capture.captureTriesLeft = kCaptureTries;
    state.capture.secondsToNextCapture = 0.0f;
    CaptureCursor(state);
}

namespace {

// In the lobby and under the studio the cursor is free by design: no capture rule applies there.
bool WantsCapturedCursor(const GameState& state, bool studioShown) {
    return !state.inLobby && !studioShown;
}

// When the focus comes back the capture is taken afresh, since raylib's own retake fails while the window
// manager still holds its grab. True when the pointer came onto the window: its jump there is no movement.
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
    // Refilled only on the window: a library that never reports the pointer back gets no endless retakes.
    if (cameBack || onWindow) capture.captureTriesLeft = kCaptureTries;
    // A capture that did not take leaves the pointer off the focused window; a pointer lock never does.
    const bool slipped = !CaptureIsPointerLock() && focused && !onWindow && IsCursorCaptured() &&
                         capture.captureTriesLeft > 0 && capture.secondsToNextCapture == 0.0f;
    if (!(cameBack || slipped) || !WantsCapturedCursor(state, studioShown)) return entered;
    if (IsCursorCaptured()) {
        EnableCursor();
        DisableCursor();
    }
    capture.secondsToNextCapture = kCaptureTryGapSeconds;
    // Only the focus's return settles: a retry moves nothing (DisableCursor recentres raylib's cursor).
    if (!cameBack) {
        capture.captureTriesLeft--;
        return entered;
    }
    capture.focusSettleFramesLeft = kFocusSettleFrames;
    return entered;
}

// The click that asks for a lost capture back (the browser grants it on the release) is held as
// recaptureClickHeld, no shot and no close click, until the button comes up.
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
    // So is the click that brought the window back, which arrives with the focus or a frame after it.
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
    // recaptureClickHeld holds in the match's last frame too, which already wants no capture.
    return capture.recaptureClickHeld || (WantsCapturedCursor(state, studioShown) && !captured);
}
