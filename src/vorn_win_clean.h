// src/vorn_win_clean.h
// The life of the program: start-up, one frame at a time through the lobby or a match, and shutdown.
#pragma once

#include "frame_pacing.h"
#include "raylib.h"

struct GameState;

// The game's window, which the benchmark's bare window copies. CMake reads kWindowTitle for the web page's
// title and the desktop entry's window class (GLFW names the X11 class after the title).
inline constexpr unsigned int kWindowFlags = FLAG_MSAA_4X_HINT | FLAG_WINDOW_RESIZABLE;
// FramePacing::ToDisplay also asks the driver for vertical sync.
inline constexpr unsigned int kPacedWindowFlags = kWindowFlags | FLAG_VSYNC_HINT;
inline constexpr int kWindowWidth = 1280;  // pixels at start
inline constexpr int kWindowHeight = 720;  // pixels at start
inline constexpr const char* kWindowTitle = "VORN ROYALE v1.10 // WINDOWS EDITION";

// Opens the window, paced as `pacing` says (frame_pacing.h), and the audio device and makes the two sounds
// into `state`. False when the window cannot be opened; the platform's main says so in its own way.
bool StartUp(GameState& state, FramePacing pacing);

// Makes the shot and the hit sound into `state`; part of StartUp.
void MakeGameSounds(GameState& state);

// Closes the audio device, or leaves it behind after a quarter of a second (its sound server died), and the
// window, then gives back the storage of the match arrays.
void ShutDown(GameState& state);

// Makes `call` on a helper thread and waits at most `seconds`: true when it returned in time; a late call is
// left running. Where no thread can be made, `call` runs on the caller's thread.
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
