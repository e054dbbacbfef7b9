// src/frame_pacing.h
// Frames paced to the display: vertical sync asked for, and where the driver gives none (a virtual display)
// raylib's SetTargetFPS at the monitor's refresh rate.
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
// ...a window is fast when its median frame time is below this share of the refresh period; the median passes
// over the frames a driver's queue returns at once and the slow frames of a loaded machine...
inline constexpr float kFastWindowShareOfPeriod = 0.8f;
// ...and vertical sync is taken as missing once fast windows outnumber the others by this many.
inline constexpr int kFastWindowsForNoVsync = 2;

// Part of start-up, once the window is open: keeps `pacing` and reads the monitor's refresh rate.
void StartFramePacing(GameState& state, FramePacing pacing);

// Every frame, with its raw frame time: once the frames run clearly faster than the display, sets raylib's
// frame target to its refresh rate; GetFrameTime, the match's clock, then includes raylib's wait.
void FollowFramePacing(GameState& state, float rawFrameSeconds);
