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
// ...a window is fast when the median of its frame times is below this share of the display's refresh period.
// Vertical sync holds frames to the period; the median passes over the few frames a driver's queue gives back
// at once (at the start, after a stall) and over the slow frames of a loaded machine...
inline constexpr float kFastWindowShareOfPeriod = 0.8f;
// ...and the driver gives no vertical sync once fast windows outnumber the others by this many (counted up
// for a fast one, down for another, never below 0): one fast window changes nothing.
inline constexpr int kFastWindowsForNoVsync = 2;

// Part of start-up, once the window is open: keeps `pacing` and reads the refresh rate of the window's
// monitor.
void StartFramePacing(GameState& state, FramePacing pacing);

// Every frame, with its raw frame time: where the frames come back clearly faster than the display shows
// them, sets raylib's frame target to the display's refresh rate, once; raylib then waits the rest of every
// frame's period at the end of its drawing, and the frame time it reports, the match's clock, takes that
// wait.
void FollowFramePacing(GameState& state, float rawFrameSeconds);
