// src/match/gunfire.h
// The player's gun: automatic fire with the selected gun's cadence, recoil, range and damage.
#pragma once

struct GameState;

// Counts the gun timers down, then fires when the left button is held, `firePaused` is false (the studio not
// shown, the cursor's capture not held back) and the gun is ready.
void UpdateGunfire(GameState& state, float dt, bool firePaused);

// One shot of the selected gun: cooldown, sound, recoil, hit test, kill and muzzle flash.
void FireShot(GameState& state);
