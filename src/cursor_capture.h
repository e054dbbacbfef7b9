// src/cursor_capture.h
// The match's rules for the captured cursor: capture and free, the window's focus, the click that takes a
// lost capture back, and when mouse look, fire and the close button wait. IsCursorCaptured is the platform's.
#pragma once

#include "platform/cursor_capture.h"
#include "raylib.h"

struct GameState;

// Frames after the focus comes back to a match whose mouse movement is dropped (FollowCursorCapture).
inline constexpr int kFocusSettleFrames = 3;
// A capture that did not take is taken again kCaptureTries times, kCaptureTryGapSeconds of match time apart:
// a second for the window manager to let its own grab go, however slow the frames.
inline constexpr int kCaptureTries = 10;
inline constexpr float kCaptureTryGapSeconds = 0.1f;

// GameState::capture.
struct CursorCapture {
    bool recaptureClickHeld = false;          // the left button that asked for the capture back is still down
    bool windowFocused = true;                // IsWindowFocused in the last match frame
    int focusSettleFramesLeft = 0;            // frames left of kFocusSettleFrames
    bool pointerOnWindow = true;              // IsCursorOnScreen in the last match frame
    int captureTriesLeft = 0;                 // tries left of kCaptureTries
    float secondsToNextCapture = 0.0f;        // match seconds before the next try
    Vector2 pointerAtCapture = {0.0f, 0.0f};  // window pixels: the free pointer when CaptureCursor last ran
    bool pointerMovedWhileCaptured = false;   // GetMouseDelta moved since CaptureCursor
};

// The match's end: frees a captured cursor (a pointer the mouse did not move back at pointerAtCapture), and
// gives up a pointer lock the browser dropped but the page still asks for (not under the studio, which freed
// it already).
void FreeCursorAtMatchEnd(const GameState& state, bool studioShown);
// The cursor `studioOpen` calls for: freed when the studio opens (over a match, a page's pointer lock too),
// captured when it closes over a match.
void SetCursorForStudio(GameState& state);
// StartMatch's capture: the DEPLOY click came through the window, so it has the focus.
void CaptureCursorForMatch(GameState& state);

// Once a match frame, before UpdatePlayer: notes mouse movement under the capture, then follows the window's
// focus and the recapture click. True when the pointer came onto the window in this frame.
bool FollowCursorCapture(GameState& state, bool studioShown, float dt);

// True while a match without the studio lacks a settled capture (unfocused, where raylib still reports one;
// not captured; settling) or recaptureClickHeld: mouse look, fire and the close button wait.
bool CaptureHeldBack(const GameState& state, bool studioShown);
