// src/platform/cursor_capture_desktop.cpp
// On the desktop DisableCursor hides and captures the cursor together: the hidden cursor is the captured one.
#include "cursor_capture.h"

#include "raylib.h"

bool IsCursorCaptured() {
    return IsCursorHidden();
}

bool CaptureIsPointerLock() {
    return false;
}
