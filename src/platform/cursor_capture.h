// src/platform/cursor_capture.h
// Whether the mouse is captured for mouse look, as each platform knows it: the windowing library's hidden,
// captured cursor on the desktop (cursor_capture_desktop.cpp), the browser's pointer lock in a page
// (cursor_capture_web.cpp), which the browser also lets go by itself. CMake compiles the one that belongs to
// the platform.
#pragma once

// True while the cursor is captured: hidden, and its movement read as mouse look.
bool IsCursorCaptured();

// True where the capture is the browser's pointer lock: its loss shows as IsCursorCaptured turning false, and
// the pointer never leaves the canvas while it holds.
bool CaptureIsPointerLock();
