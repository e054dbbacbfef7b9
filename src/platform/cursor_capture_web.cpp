// src/platform/cursor_capture_web.cpp
// In a page the capture is the browser's pointer lock, which raylib asks for and the browser grants, or takes
// back by itself (Esc, another tab or window). raylib's web platform follows the lock for its own mouse
// movement but reports only a cursor hidden by HideCursor, so the page is asked.
#include <emscripten/emscripten.h>

#include "cursor_capture.h"

EM_JS(int, PagePointerLocked, (), { return document.pointerLockElement ? 1 : 0; });

bool IsCursorCaptured() {
    return PagePointerLocked() != 0;
}

bool CaptureIsPointerLock() {
    return true;
}
