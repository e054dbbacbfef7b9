// src/frame_pacing.h
// Frames paced to the display: the window asks the driver for vertical sync, and where the driver gives none
// (no vertical blank: a virtual display, some virtual machines and drivers) the loop waits to the display's
// refresh rate itself, through raylib's own frame target.
#pragma once

struct GameState;

// How the frames of a run are paced; chosen by the platform's main.
enum class FramePacing {
    ToDisplay,  // the desktop's default: vertical sync asked for, the loop's own wait where it is not given
    Uncapped,   // every frame the machine can draw (the desktop's --uncapped-frames)
    ByBrowser,  // the browser calls every frame at its own rate: the game neither asks nor waits
};

// The display's refresh rate taken where the monitor reports none (a virtual display reports 0).
inline constexpr int kFallbackRefreshHz = 60;
// The pacing is judged over windows of this many frames...
inline constexpr int kPacingWindowFrames = 30;
// ...a window is fast when its frames came back, on average, in less than this share of the display's
// refresh period: vertical sync holds them to the period, but for the few frames a driver queues that come
// back at once (at the start, after a stall)...
inline constexpr float kFastWindowShareOfPeriod = 0.8f;
// ...and this many fast windows in a row tell that the driver gives no vertical sync, so that one fast frame,
// or one fast window (the driver filling its queue of frames), changes nothing.
inline constexpr int kFastWindowsForNoVsync = 2;

// Part of start-up, once the window is open: keeps `pacing` and reads the refresh rate of the window's
// monitor.
void StartFramePacing(GameState& state, FramePacing pacing);

// Every frame, with its raw frame time: where the frames come back clearly faster than the display shows
// them, sets raylib's frame target to the display's refresh rate, once; raylib then waits the rest of every
// frame's period at the end of its drawing, and the frame time it reports, the match's clock, takes that
// wait.
void FollowFramePacing(GameState& state, float rawFrameSeconds);
