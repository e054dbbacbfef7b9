// src/platform/cursor_capture_web.cpp
// In a page the capture is the browser's pointer lock, which the browser also drops by itself; raylib's
// IsCursorHidden does not follow it, so document.pointerLockElement is asked.
#include <emscripten/emscripten.h>

#include "cursor_capture.h"

EM_JS(int, PagePointerLocked, (), { return document.pointerLockElement ? 1 : 0; });

bool IsCursorCaptured() {
    return PagePointerLocked() != 0;
}

bool CaptureIsPointerLock() {
    return true;
}
