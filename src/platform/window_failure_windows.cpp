// src/platform/window_failure_windows.cpp
// A windowed Windows program has no console for stderr, so a message box says it.
#include "window_failure.h"

#include <windows.h>

// The Linux line's sentence, worded for Windows, where the graphics driver is what lacks OpenGL 2.1.
constexpr wchar_t kWindowFailureText[] =
    L"VORN ROYALE could not open the game window: the graphics driver must offer OpenGL 2.1. "
    L"Update the graphics driver, then start the game again.";
constexpr wchar_t kWindowFailureCaption[] = L"VORN ROYALE";

void ReportWindowFailure() {
    // No owner window: there is none.
    MessageBoxW(nullptr, kWindowFailureText, kWindowFailureCaption, MB_OK | MB_ICONERROR);
}
