// src/vorn_win_clean.h
// The life of the program: start-up, one frame at a time through the lobby or a match, and shutdown.
#pragma once

#include "frame_pacing.h"
#include "raylib.h"

struct GameState;

// The game's window: its flags, its size at start and its title. The benchmark's bare window opens with the
// same, for a fair comparison; CMake reads the title from here for the web page's title and the desktop
// entry's window class (raylib's windowing library names the X11 window class after the title).
inline constexpr unsigned int kWindowFlags = FLAG_MSAA_4X_HINT | FLAG_WINDOW_RESIZABLE;
// With frames paced to the display (the desktop's default) the window also asks the driver for vertical sync.
inline constexpr unsigned int kPacedWindowFlags = kWindowFlags | FLAG_VSYNC_HINT;
inline constexpr int kWindowWidth = 1280;  // pixels at start
inline constexpr int kWindowHeight = 720;  // pixels at start
inline constexpr const char* kWindowTitle = "VORN ROYALE v1.10 // WINDOWS EDITION";

// Opens the window, paced as `pacing` says (frame_pacing.h), and the audio device and makes the two sounds
// into `state`. False when the window cannot be opened; the platform's main says so in its own way.
bool StartUp(GameState& state, FramePacing pacing);

// Makes the shot and the hit sound into `state`; part of StartUp.
void MakeGameSounds(GameState& state);

// Closes the audio device and the window, then gives back the storage of the match arrays. An audio device
// that does not close within a quarter of a second (its sound server died) is left behind; the window closes.
void ShutDown(GameState& state);

// Makes `call` on a helper thread and waits at most `seconds` for it: true when it returned in time. A call
// that has not is left to finish on its own, or to end with the process. Where no thread can be made, `call`
// runs on the caller's thread and is waited for.
bool CallWithin(void (*call)(), float seconds);

// Runs one frame: the shell's keys, then a lobby frame or a match frame. False when the program should shut
// down (a close request, or a click on the close button after the frame was presented).
bool RunFrame(GameState& state);

// The update half of a match frame, everything before drawing: the clock and the end of the match, the
// player, a block on Q, the gun keys, gunfire, the bots and the camera. Returns the frame's studioShown.
bool UpdateMatch(GameState& state, float dt);

// The deploy action of the lobby's DEPLOY button: resets the match values, spawns the bots, captures the
// cursor.
void StartMatch(GameState& state);
