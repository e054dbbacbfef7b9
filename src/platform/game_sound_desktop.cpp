// src/platform/game_sound_desktop.cpp
// On the desktop (Linux and Windows) raylib's audio device plays the sounds: its own thread mixes them into
// the sound server's stream.
#include "game_sound.h"

void OpenGameSound() {
    InitAudioDevice();
}

Sound LoadGameSound(Wave wave) {
    // raylib converts the samples to the device's format and keeps its own copy.
    return LoadSoundFromWave(wave);
}

// raylib restarts a sound that still plays: one voice per sound.
void PlayGameSound(Sound sound) {
    PlaySound(sound);
}

void CloseGameSound() {
    CloseAudioDevice();
}
