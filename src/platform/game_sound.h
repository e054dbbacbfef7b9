// src/platform/game_sound.h
// The game's sound output, one file a platform that CMake picks: raylib's audio device on the desktop
// (game_sound_desktop.cpp), the page's Web Audio in a browser (game_sound_web.cpp).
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

// Closes the sound output at shutdown; it can hang on a dead sound server, so ShutDown gives it a deadline.
void CloseGameSound();
