// src/audio/synth_sound.h
// The game's two sound effects, synthesised at start-up: a swept sine, optionally mixed with noise, that
// fades out.
#pragma once

#include "raylib.h"

constexpr int kSynthSampleRate = 22050;  // samples per second, mono, 16-bit

// The number of samples of an effect that lasts `seconds`; 0 when it is shorter than one sample.
int SynthSampleCount(float seconds);

// Writes `sampleCount` samples of the sweep from startFreq to endFreq (hertz) into `samples`.
void SynthesizeSamples(short* samples, int sampleCount, float startFreq, float endFreq, bool noise);

// Makes a playable sound of the sweep; an empty sound when the duration gives no sample.
// The audio device must be open.
Sound MakeSynthSound(float startFreq, float endFreq, float seconds, bool noise);
