// src/audio/synth_sound.cpp
#include "audio/synth_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/game_sound.h"

constexpr float kSynthPeakAmplitude = 26000.0f;  // of 32767: some headroom below full scale
constexpr float kEnvelopeExponent = 2.2f;        // the fade falls faster at the start than at the end
constexpr float kNoiseShare = 0.65f;             // of the signal, when noise is mixed in
constexpr float kToneShareWithNoise = 0.35f;
constexpr int kNoiseSteps = 1000;  // the noise is drawn as an integer in -1000..1000
constexpr int kSynthBitsPerSample = 16;
constexpr int kSynthChannels = 1;

int SynthSampleCount(float seconds) {
    // The product is taken in single precision before truncation: 0.12 s gives 2646 samples.
    const float samples = seconds * static_cast<float>(kSynthSampleRate);
    if (!(samples >= 1.0f)) return 0;  // also catches NaN
    return static_cast<int>(samples);
}

void SynthesizeSamples(short* samples, int sampleCount, float startFreq, float endFreq, bool noise) {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    float phase = 0.0f;  // never wrapped
    for (int i = 0; i < sampleCount; i++) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleCount);
        const float envelope = std::pow(1.0f - t, kEnvelopeExponent);
        const float frequency = startFreq + (endFreq - startFreq) * t;
        // Advanced before the sample is taken: sample 0 already sounds one step into the sweep.
        phase += kTwoPi * frequency / static_cast<float>(kSynthSampleRate);
        float s = std::sin(phase);
        if (noise) {
            const float r = static_cast<float>(GetRandomValue(-kNoiseSteps, kNoiseSteps)) / kNoiseSteps;
            s = kNoiseShare * r + kToneShareWithNoise * s;
        }
        const float v = std::clamp(s * envelope, -1.0f, 1.0f);
        samples[i] = static_cast<short>(v * kSynthPeakAmplitude);
    }
}

Sound MakeSynthSound(float startFreq, float endFreq, float seconds, bool noise) {
    const int sampleCount = SynthSampleCount(seconds);
    if (sampleCount == 0) return Sound{};

    Wave wave = {};
    wave.frameCount = static_cast<unsigned int>(sampleCount);
    wave.sampleRate = kSynthSampleRate;
    wave.sampleSize = kSynthBitsPerSample;
    wave.channels = kSynthChannels;
    // raylib's allocator, since UnloadWave gives the buffer back to it.
    wave.data = MemAlloc(static_cast<unsigned int>(sampleCount) * sizeof(short));
    if (wave.data == nullptr) return Sound{};

    SynthesizeSamples(static_cast<short*>(wave.data), sampleCount, startFreq, endFreq, noise);
    // The platform keeps its own copy, so the samples can go at once.
    const Sound sound = LoadGameSound(wave);
    UnloadWave(wave);
    return sound;
}
