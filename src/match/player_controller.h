// src/match/player_controller.h
// Keeps the match clock and turns keyboard and mouse input into the player's look, walk, jump and gun choice.
#pragma once

struct GameState;

// Takes dt off the clock, never below zero; true when the match is over (clock at zero or hp at zero or
// below).
bool AdvanceMatchClock(GameState& state, float dt);

// Mouse look (skipped while the studio is shown), movement, jump and gravity, in this order.
void UpdatePlayer(GameState& state, float dt, bool studioShown);

// Keys 1, 2 and 3 pick the carbine, the Desert Eagle and the Glock.
void ReadWeaponHotkeys(GameState& state);
