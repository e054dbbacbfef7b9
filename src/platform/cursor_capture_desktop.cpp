// src/platform/cursor_capture_desktop.cpp
// On the desktop raylib's DisableCursor hides and captures the cursor, and its EnableCursor frees it: the
// hidden cursor is the captured one.
#include "cursor_capture.h"

#include "raylib.h"

bool IsCursorCaptured() {
    return IsCursorHidden();
}

bool CaptureIsPointerLock() {
    return false;
}
