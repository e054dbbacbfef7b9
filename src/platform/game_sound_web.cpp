// src/platform/game_sound_web.cpp
// In a browser the page's Web Audio plays the sounds, each an AudioBuffer started at once by PlayPageSound:
// raylib's audio device mixes on the page's main thread, a frame and a callback late.
// Module.gameSound holds the page's side; a Sound's `stream.buffer` holds its page number plus one, never
// dereferenced, as raylib's audio is never opened here.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "game_sound.h"

// raylib's gain at the centre of its pan law, 0.5 × 0.5 × (3 − 0.5²): a shot as loud as on the desktop.
constexpr float kCentrePanLevel = 0.6875f;        // of each sample, in each of the two channels
constexpr float kSixteenBitFullScale = 32768.0f;  // a 16-bit sample's value at 1.0
constexpr int kNoPageSound = -1;
constexpr unsigned int kPageSoundBitsPerSample = 16;  // the game's sounds: 16-bit mono (src/audio/)
constexpr unsigned int kPageSoundChannels = 1;

// One AudioContext for the game's life. Browsers suspend it until a gesture, so every mouse and key event
// resumes it, in the capturing phase before the game's listeners (WebKit honours only some of them).
// The page's script, which clang-format would read as C++.
// clang-format off
EM_JS(void, OpenPageSound, (float gain), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context();
    const output = context.createGain();
    output.gain.value = gain;
    output.connect(context.destination);
    Module.gameSound = {context : context, output : output, buffers : [], voices : []};
    const unlock = function() {
        if (context.state !== "running" && context.state !== "closed") context.resume();
    };
    [ "mousedown", "mouseup", "click", "keydown", "keyup" ].forEach(
        function(type) { window.addEventListener(type, unlock, true); });
});

// The samples become an AudioBuffer at their own rate, resampled by the browser. Returns the page's number of
// the sound, or -1 without Web Audio.
EM_JS(int, LoadPageSound, (const short* samples, int sampleCount, int sampleRate, float fullScale), {
    const sound = Module.gameSound;
    if (!sound) return -1;
    const buffer = sound.context.createBuffer(1, sampleCount, sampleRate);
    const channel = buffer.getChannelData(0);
    const first = samples >> 1;
    for (let i = 0; i < sampleCount; i++)
        channel[i] = HEAP16[first + i] / fullScale;
    sound.buffers.push(buffer);
    sound.voices.push(null);
    return sound.buffers.length - 1;
});

// A sound still playing restarts from its beginning, as raylib's does. A context the browser suspended since
// (WebKit may) is resumed, and the sound starts with it.
EM_JS(void, PlayPageSound, (int id), {
    const sound = Module.gameSound;
    if (!sound || sound.context.state === "closed" || !sound.buffers[id]) return;
    if (sound.context.state !== "running") sound.context.resume();
    const playing = sound.voices[id];
    if (playing) playing.stop();
    const voice = sound.context.createBufferSource();
    voice.buffer = sound.buffers[id];
    voice.connect(sound.output);
    voice.onended = function() {
        voice.disconnect();
        if (sound.voices[id] === voice) sound.voices[id] = null;
    };
    sound.voices[id] = voice;
    voice.start();
});

EM_JS(void, ClosePageSound, (), {
    const sound = Module.gameSound;
    if (!sound) return;
    delete Module.gameSound;
    sound.context.close();
});
// clang-format on

namespace {

// The page's number of a sound, kept in stream.buffer plus one, so that Sound{} is no sound.
Sound SoundOfPageNumber(int id, Wave wave) {
    Sound sound = {};
    sound.stream.buffer = reinterpret_cast<rAudioBuffer*>(static_cast<std::uintptr_t>(id) + 1);
    sound.stream.sampleRate = wave.sampleRate;
    sound.stream.sampleSize = wave.sampleSize;
    sound.stream.channels = wave.channels;
    sound.frameCount = wave.frameCount;
    return sound;
}

int PageNumberOfSound(Sound sound) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(sound.stream.buffer)) - 1;
}

}  // namespace

void OpenGameSound() {
    OpenPageSound(kCentrePanLevel);
}

Sound LoadGameSound(Wave wave) {
    // Anything but the game's own 16-bit mono samples is not played.
    if (wave.data == nullptr || wave.sampleSize != kPageSoundBitsPerSample ||
        wave.channels != kPageSoundChannels) {
        return Sound{};
    }
    const int id = LoadPageSound(static_cast<const short*>(wave.data), static_cast<int>(wave.frameCount),
                                 static_cast<int>(wave.sampleRate), kSixteenBitFullScale);
    if (id == kNoPageSound) return Sound{};
    return SoundOfPageNumber(id, wave);
}

void PlayGameSound(Sound sound) {
    if (sound.stream.buffer == nullptr) return;
    PlayPageSound(PageNumberOfSound(sound));
}

void CloseGameSound() {
    ClosePageSound();
}
