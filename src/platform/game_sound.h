// src/platform/game_sound.h
// How the game's sounds reach the player, in each platform's own way: through raylib's audio device on the
// desktop (game_sound_desktop.cpp), through the page's own Web Audio in a browser (game_sound_web.cpp), where
// raylib's device would mix every sound on the page's main thread a callback late. CMake compiles the one
// that belongs to the platform; the game calls these four and never learns which one runs.
#pragma once

#include "raylib.h"

// Opens the sound output; start-up calls it once, before the sounds are made.
void OpenGameSound();

// Makes a playable sound of `wave`'s samples; the wave stays the caller's. An empty sound when the platform
// has no sound output; playing it does nothing.
Sound LoadGameSound(Wave wave);

// Plays `sound` from its first sample at once. A sound still playing starts again from its beginning: each
// sound is one voice, never layered over itself.
void PlayGameSound(Sound sound);

// Closes the sound output at shutdown. On the desktop it can wait for ever on a sound server that died (see
// ShutDown, which gives it a deadline).
void CloseGameSound();
