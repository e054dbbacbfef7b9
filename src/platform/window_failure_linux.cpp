// src/platform/window_failure_linux.cpp
// On Linux the game is started from a terminal or a desktop entry that logs stderr: one line there says it.
#include "window_failure.h"

#include <cstdio>

void ReportWindowFailure() {
    std::fputs(
        "vorn_royale: could not open the game window: check that a display is reachable (DISPLAY) and offers "
        "OpenGL 2.1\n",
        stderr);
}
