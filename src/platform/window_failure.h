// src/platform/window_failure.h
// How the desktop game says that its window could not be opened, one file a platform that CMake picks: a line
// on stderr on Linux (window_failure_linux.cpp), a message box on Windows (window_failure_windows.cpp).
#pragma once

// Says why the game cannot start; returns once the player has been told (on Windows, once the box is
// dismissed).
void ReportWindowFailure();
