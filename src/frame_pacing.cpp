// src/frame_pacing.cpp
#include "frame_pacing.h"

#include <algorithm>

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
    state.pacingFrameSeconds[state.pacingWindowFrames++] = rawFrameSeconds;
    if (state.pacingWindowFrames < kPacingWindowFrames) return;
    state.pacingWindowFrames = 0;

    auto middle = state.pacingFrameSeconds.begin() + kPacingWindowFrames / 2;
    std::nth_element(state.pacingFrameSeconds.begin(), middle, state.pacingFrameSeconds.end());
    const float displayPeriodSeconds = 1.0f / static_cast<float>(state.displayRefreshHz);
    const bool fast = *middle < kFastWindowShareOfPeriod * displayPeriodSeconds;
    state.fastPacingWindows = fast ? state.fastPacingWindows + 1 : std::max(state.fastPacingWindows - 1, 0);
    if (state.fastPacingWindows < kFastWindowsForNoVsync) return;

    // Set once and kept: from now on every frame lasts the display's period whether the driver syncs or not,
    // so nothing more can be told from the frames.
    SetTargetFPS(state.displayRefreshHz);
    state.loopWaitsForDisplay = true;
}
