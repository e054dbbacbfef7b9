// src/platform/cursor_capture.h
// Whether the mouse is captured, one file a platform that CMake picks: raylib's hidden cursor on the desktop
// (cursor_capture_desktop.cpp), the page's pointer lock in a browser (cursor_capture_web.cpp).
#pragma once

// True while the cursor is captured: hidden, and its movement read as mouse look.
bool IsCursorCaptured();

// True where the capture is the browser's pointer lock: its loss shows as IsCursorCaptured turning false, and
// the pointer never leaves the canvas while it holds.
bool CaptureIsPointerLock();
