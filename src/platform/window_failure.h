// src/platform/window_failure.h
// How the desktop game says that its window could not be opened, in each platform's own way: one line on
// stderr on Linux (window_failure_linux.cpp), a message box on Windows (window_failure_windows.cpp). CMake
// compiles the one that belongs to the platform.
#pragma once

// Says why the game cannot start; returns once the player has been told (on Windows, once the box is
// dismissed).
void ReportWindowFailure();
