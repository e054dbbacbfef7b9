// src/platform/game_sound_web.cpp
// In a browser the page's own Web Audio plays the sounds. raylib's audio device is never opened there: it
// mixes through a ScriptProcessorNode on the page's main thread, so a shot waited for the next frame, then
// for the node's next callback, then for the periods the browser buffers behind it (and in WebKit an idle
// node delays every sound of its context and drops a late one). Here each sound is an AudioBuffer made once
// at start-up, and each play starts a buffer source at once, through one gain node, in one AudioContext.
// Nothing runs in that context between sounds.
//
// Where things live: the page's side is the object Module.gameSound (its context, its gain node, the buffers
// in the order they were made, and the voice playing each). raylib's audio is not opened on the web, so a
// Sound made here carries no raylib buffer: its `stream.buffer` field holds the page's number of the sound
// plus one, and is never dereferenced (nothing of raylib's audio is called on the web); an empty Sound{} is
// no sound. Its other fields describe the samples, as raylib's would.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "game_sound.h"

// raylib plays a sound at volume 1.0 under a master volume of 1.0 into a stereo device, and at the centre of
// its pan law each channel gets 0.5 × 0.5 × (3 − 0.5²) = 0.6875 of the sample, a 16-bit sample taken as
// sample / 32768. The page gives its sounds the same gain, so a shot is as loud in a browser as on the
// desktop.
constexpr float kCentrePanLevel = 0.6875f;        // of each sample, in each of the two channels
constexpr float kSixteenBitFullScale = 32768.0f;  // a 16-bit sample's value at 1.0
constexpr int kNoPageSound = -1;
constexpr unsigned int kPageSoundBitsPerSample = 16;  // the game's sounds: 16-bit mono (src/audio/)
constexpr unsigned int kPageSoundChannels = 1;

// One AudioContext for the game's life, made at start-up. Browsers keep it suspended until the player's first
// gesture on the page, so every event of a click or a key asks for it to run (a running context is left as it
// is): under its own autoplay rules WebKit left gunshots unheard when it was asked only as a button or key
// went down. Added on the window in the capturing phase, before the game's own listeners see the event.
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

// The samples become an AudioBuffer at their own rate, which the browser resamples to its output's as raylib
// does to the device's. Returns the page's number of the sound, or -1 without Web Audio.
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

// A sound that still plays is stopped and started again from its beginning, as raylib restarts it on the
// desktop. A context the browser has stopped since (WebKit may, between sounds) is asked to run again, and the
// sound starts with it rather than never: the game plays no sound before the click that deploys.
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

// The page's number of a sound, kept in the Sound's stream.buffer as that number plus one (see the top).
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
