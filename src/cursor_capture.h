// src/cursor_capture.h
// The match's rules for the captured cursor: when it is captured and freed, how the window's focus and the
// click that takes a lost capture back are followed, and when mouse look, fire and the close button wait.
// Whether the cursor is captured at all is each platform's answer (platform/cursor_capture.h).
#pragma once

#include "platform/cursor_capture.h"
#include "raylib.h"

struct GameState;

// The frames after the focus comes back to a match that take no mouse look and no fire.
inline constexpr int kFocusSettleFrames = 3;
// A capture that did not take is taken again at most this many times, this far apart in match time: a second
// in all, however few frames a slow machine draws, for the window manager to let its own grab go.
inline constexpr int kCaptureTries = 10;
inline constexpr float kCaptureTryGapSeconds = 0.1f;

// The capture's part of GameState (its `capture` field).
struct CursorCapture {
    // The left button went down in a match to take the cursor's capture back and is still down: in a browser,
    // which drops the capture by itself, or as the click that brought the window back from another one.
    bool recaptureClickHeld = false;
    // The window had the focus in the last match frame; false while the player is in another window.
    bool windowFocused = true;
    // Frames left, after the focus came back to a match, whose mouse movement is dropped: the pointer's jumps
    // on the way back (entering the window, the capture taken again) are no movement of the player's.
    int focusSettleFramesLeft = 0;
    // The pointer was over the window in the last match frame. In the frame it comes back onto the window the
    // windowing library reports where it entered, a jump of the captured cursor that is no movement of the
    // player's (a window restored from the task bar, a grab of the window manager's let go).
    bool pointerOnWindow = true;
    // Tries left at taking the capture again while the pointer is off the window that has the focus (a
    // capture that did not take); refilled whenever the pointer is seen over the window, and when the focus
    // comes back.
    int captureTriesLeft = 0;
    // Seconds of match time to wait before the next of those tries, so that the window manager can let its
    // own grab go.
    float secondsToNextCapture = 0.0f;
    // Where the free pointer stood when the match last captured the cursor (the DEPLOY click, the studio
    // closed), in window pixels, and whether the mouse has moved since: the match's end puts a pointer that
    // did not move back there.
    Vector2 pointerAtCapture = {0.0f, 0.0f};
    bool pointerMovedWhileCaptured = false;
};

// Captures the cursor for mouse look, noting where the free pointer stands.
void CaptureCursor(GameState& state);
// Frees the cursor if it is captured; a pointer the mouse did not move while captured is where the capture
// took it. A free cursor is left as it is.
void FreeCapturedCursor(const GameState& state);
// The cursor the studio's `studioOpen` calls for: freed when it opens, captured when it closes over a match.
void SetCursorForStudio(GameState& state);
// StartMatch's capture: the DEPLOY click came through the focused window, and the cursor is captured.
void CaptureCursorForMatch(GameState& state);

// Once a match frame, before the player: notes mouse movement under the capture, then follows the window's
// focus and the click that takes the capture back. True when the pointer came onto the window in this frame.
bool FollowCursorCapture(GameState& state, bool studioShown, float dt);

// True while the match wants the cursor captured and does not have it (the window without the focus, or the
// cursor not captured), in the first frames after the focus came back, or while the click that takes the
// capture back is still down: mouse look, firing and the close button then wait, as under the studio.
bool CaptureHeldBack(const GameState& state, bool studioShown);
