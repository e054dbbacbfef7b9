// src/platform/window_failure_windows.cpp
// On Windows the game is a windowed program: no console shows its stderr, so a double-click that cannot open
// the window would do nothing at all. A message box says it instead, as Windows programs do.
#include "window_failure.h"

#include <windows.h>

// The sentence of the Linux line, worded for Windows, where the graphics driver is what lacks OpenGL 2.1 (a
// Remote Desktop session, a virtual machine without 3D acceleration, an old driver).
constexpr wchar_t kWindowFailureText[] =
    L"VORN ROYALE could not open the game window: the graphics driver must offer OpenGL 2.1. "
    L"Update the graphics driver, then start the game again.";
constexpr wchar_t kWindowFailureCaption[] = L"VORN ROYALE";

void ReportWindowFailure() {
    // No owner window (there is none to own it), an error icon, one OK button; returns when the player
    // dismisses it.
    MessageBoxW(nullptr, kWindowFailureText, kWindowFailureCaption, MB_OK | MB_ICONERROR);
}
