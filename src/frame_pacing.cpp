// src/frame_pacing.cpp
#include "frame_pacing.h"

#include "game_state.h"
#include "raylib.h"

void StartFramePacing(GameState& state, FramePacing pacing) {
    state.framePacing = pacing;
    if (pacing != FramePacing::ToDisplay) return;
    const int reportedHz = GetMonitorRefreshRate(GetCurrentMonitor());
    state.displayRefreshHz = reportedHz > 0 ? reportedHz : kFallbackRefreshHz;
}

void FollowFramePacing(GameState& state, float rawFrameSeconds) {
    if (state.framePacing != FramePacing::ToDisplay || state.loopWaitsForDisplay) return;
    state.pacingWindowFrames++;
    state.pacingWindowSeconds += rawFrameSeconds;
    if (state.pacingWindowFrames < kPacingWindowFrames) return;

    const float displayPeriodSeconds = 1.0f / static_cast<float>(state.displayRefreshHz);
    const float meanFrameSeconds = state.pacingWindowSeconds / static_cast<float>(kPacingWindowFrames);
    const bool fast = meanFrameSeconds < kFastWindowShareOfPeriod * displayPeriodSeconds;
    state.fastPacingWindows = fast ? state.fastPacingWindows + 1 : 0;
    state.pacingWindowFrames = 0;
    state.pacingWindowSeconds = 0.0f;
    if (state.fastPacingWindows < kFastWindowsForNoVsync) return;

    // Set once and kept: from now on every frame lasts the display's period whether the driver syncs or not,
    // so nothing more can be told from the frames.
    SetTargetFPS(state.displayRefreshHz);
    state.loopWaitsForDisplay = true;
}
