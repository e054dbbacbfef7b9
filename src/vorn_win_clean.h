// src/vorn_win_clean.h
// The life of the program: start-up, one frame at a time through the lobby or a match, and shutdown.
#pragma once

struct GameState;

// Runs one frame: the shell's keys, then a lobby frame or a match frame. False when the program should shut
// down (a close request, or a click on the close button after the frame was presented).
bool RunFrame(GameState& state);

// The deploy action of the lobby's DEPLOY button: resets the match values, spawns the bots, captures the
// cursor.
void StartMatch(GameState& state);
