// tests/unit/synth_sound_test.cpp
#include "audio/synth_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "raylib_double.h"

namespace {

struct Effect {
    const char* name;
    float startFreq;
    float endFreq;
    float seconds;
    bool noise;
    int samples;
    int silentTail;  // at least this many samples at the end are 0
};

void PrintTo(const Effect& e, std::ostream* os) {
    *os << e.name;
}

const Effect kShot = {"shot", 410.0f, 80.0f, 0.12f, true, 2646, 26};
const Effect kHit = {"hit", 1200.0f, 1600.0f, 0.06f, false, 1323, 13};

class SynthSound : public ::testing::TestWithParam<Effect> {
protected:
    void SetUp() override { ResetDouble(); }
};

TEST_P(SynthSound, MakesAMono16BitWaveOfTheRightLengthThatFadesToSilence) {
    const Effect& e = GetParam();
    const Sound sound = MakeSynthSound(e.startFreq, e.endFreq, e.seconds, e.noise);

    ASSERT_EQ(Double().loadedWaves.size(), 1u);
    const std::vector<short>& samples = Double().loadedWaves.front();
    EXPECT_EQ(static_cast<int>(samples.size()), e.samples);
    EXPECT_EQ(static_cast<int>(sound.frameCount), e.samples);
    EXPECT_EQ(sound.stream.sampleRate, 22050u);
    EXPECT_EQ(sound.stream.sampleSize, 16u);
    EXPECT_EQ(sound.stream.channels, 1u);

    const auto loudest = std::max_element(samples.begin(), samples.end(),
                                          [](short a, short b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(*loudest), 26000);
    EXPECT_GT(std::abs(*loudest), 5000) << "the effect should be clearly audible";
    EXPECT_TRUE(std::all_of(samples.end() - e.silentTail, samples.end(), [](short s) { return s == 0; }));
}

// Where the wave crosses zero going up, in fractional samples.
std::vector<float> UpwardCrossings(const std::vector<short>& samples) {
    std::vector<float> crossings;
    for (std::size_t i = 1; i < samples.size(); i++) {
        const float a = samples[i - 1];
        const float b = samples[i];
        if (a < 0.0f && b >= 0.0f) crossings.push_back(static_cast<float>(i - 1) + a / (a - b));
    }
    return crossings;
}

// The pitch follows a straight line from the start to the end frequency, and the loudness falls as (1 -
// t)^2.2 over the normalised time t. Heard with the noise source held silent, so that the tone stands alone.
TEST_P(SynthSound, ToneSweepsFromItsStartToItsEndFrequencyUnderAFadeOfPowerTwoPointTwo) {
    const Effect& e = GetParam();
    Double().randomSweep = false;
    Double().randomValue = 0;
    MakeSynthSound(e.startFreq, e.endFreq, e.seconds, e.noise);
    const std::vector<short>& samples = Double().loadedWaves.front();
    const float n = static_cast<float>(samples.size());
    const auto frequencyAt = [&](float t) { return e.startFreq + (e.endFreq - e.startFreq) * t; };

    const std::vector<float> crossings = UpwardCrossings(samples);
    int periodsChecked = 0;
    for (std::size_t i = 1; i < crossings.size(); i++) {
        const float t = (crossings[i - 1] + crossings[i]) / 2.0f / n;
        if (t > 0.85f) break;  // the last of the tail is too quiet to time
        const float heard = 22050.0f / (crossings[i] - crossings[i - 1]);
        EXPECT_NEAR(heard, frequencyAt(t), 0.03f * frequencyAt(t)) << "at t = " << t;
        periodsChecked++;
    }
    EXPECT_GT(periodsChecked, 10);

    const float toneShare = e.noise ? 0.35f : 1.0f;  // the noise takes the rest of the signal
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        // The loudest sample of one period from t sits on a crest: the fade alone sets its height.
        const int period = static_cast<int>(22050.0f / frequencyAt(t)) + 1;
        const auto from = samples.begin() + static_cast<int>(t * n);
        const auto crest =
            std::max_element(from, from + period, [](short a, short b) { return std::abs(a) < std::abs(b); });
        const float fade = std::pow(1.0f - static_cast<float>(crest - samples.begin()) / n, 2.2f);
        EXPECT_NEAR(std::abs(*crest) / (26000.0f * toneShare), fade, 0.05f * fade) << "at t = " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(StartUpEffects, SynthSound, ::testing::Values(kShot, kHit),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthSoundHit, FirstSampleIsOneStepIntoTheSweepAndEveryRunIsTheSame) {
    ResetDouble();
    MakeSynthSound(kHit.startFreq, kHit.endFreq, kHit.seconds, kHit.noise);
    MakeSynthSound(kHit.startFreq, kHit.endFreq, kHit.seconds, kHit.noise);
    const auto& waves = Double().loadedWaves;
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0][0], 8718);  // 26000 x sin(2 pi x 1200 / 22050), truncated
    EXPECT_EQ(waves[0], waves[1]);
}

TEST(SynthSoundShot, NoiseCarriesMostOfTheSignal) {
    // With the noise source pinned at its top, the first sample is 0.65 + 0.35 sin(2 pi 410 / 22050) of the
    // peak, truncated.
    ResetDouble();
    Double().randomSweep = false;
    Double().randomValue = 1000;
    MakeSynthSound(kShot.startFreq, kShot.endFreq, kShot.seconds, kShot.noise);
    EXPECT_EQ(Double().loadedWaves.front()[0], 17960);
}

TEST(SynthSoundDuration, ShorterThanOneSampleGivesAnEmptySoundWithoutTouchingTheLibrary) {
    for (float seconds : {0.0f, 1.0f / 44100.0f, -1.0f}) {
        ResetDouble();
        const Sound sound = MakeSynthSound(440.0f, 440.0f, seconds, false);
        EXPECT_EQ(sound.frameCount, 0u) << seconds;
        EXPECT_EQ(sound.stream.buffer, nullptr) << seconds;
        EXPECT_TRUE(Double().loadedWaves.empty()) << seconds;
    }
}

TEST(SynthSoundDuration, SampleCountIsTakenInSinglePrecision) {
    EXPECT_EQ(SynthSampleCount(0.12f), 2646);
    EXPECT_EQ(SynthSampleCount(0.06f), 1323);
    EXPECT_EQ(SynthSampleCount(1.0f / 22050.0f), 1);
}

}  // namespace
