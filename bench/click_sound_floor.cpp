// bench/click_sound_floor.cpp
// vorn_click_sound_floor: the least a raylib program can take from a click to its sound, the floor the game's
// shot is measured against (tools/measure_shot_delay.py). A window like the game's, cleared every frame and
// nothing drawn, plays the game's gunshot through raylib's audio at every press of the left button. Not part
// of the game.
#include <cstddef>
#include <vector>

#include "audio/synth_sound.h"
#include "raylib.h"
#include "vorn_win_clean.h"

// The game's gunshot (src/vorn_win_clean.cpp), so that the sound server hears the same onset.
constexpr float kShotStartHz = 410.0f;
constexpr float kShotEndHz = 80.0f;
constexpr float kShotSeconds = 0.12f;
constexpr int kShotBitsPerSample = 16;
constexpr int kShotChannels = 1;
constexpr Color kFloorBackground = {10, 14, 22, 255};  // the lobby's backdrop

int main() {
    SetConfigFlags(kWindowFlags);
    InitWindow(kWindowWidth, kWindowHeight, kWindowTitle);  // the game's title: the tool finds it so
    InitAudioDevice();
    std::vector<short> samples(static_cast<std::size_t>(SynthSampleCount(kShotSeconds)));
    SynthesizeSamples(samples.data(), static_cast<int>(samples.size()), kShotStartHz, kShotEndHz, true);
    Wave wave = {};
    wave.frameCount = static_cast<unsigned int>(samples.size());
    wave.sampleRate = kSynthSampleRate;
    wave.sampleSize = kShotBitsPerSample;
    wave.channels = kShotChannels;
    wave.data = samples.data();
    const Sound shot = LoadSoundFromWave(wave);
    while (!WindowShouldClose()) {
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) PlaySound(shot);
        BeginDrawing();
        ClearBackground(kFloorBackground);
        EndDrawing();
    }
    UnloadSound(shot);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}
