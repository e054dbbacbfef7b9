// src/match/player_controller.h
// Keeps the match clock and turns keyboard and mouse input into the player's look, walk, jump and gun choice.
#pragma once

struct GameState;

// The look angle's limits, kept after mouse look and after the gun's recoil alike.
constexpr float kPitchDownLimit = -0.85f;  // radians
constexpr float kPitchUpLimit = 0.75f;     // radians

// Takes dt off the clock, never below zero; true when the match is over (clock at zero or hp at zero or
// below).
bool AdvanceMatchClock(GameState& state, float dt);

// Mouse look (skipped while `mouseLookPaused`: the studio shown, the capture held back), movement, jump and
// gravity, in this order.
void UpdatePlayer(GameState& state, float dt, bool mouseLookPaused);

// Keys 1, 2 and 3 pick the carbine, the Desert Eagle and the Glock.
void ReadWeaponHotkeys(GameState& state);
