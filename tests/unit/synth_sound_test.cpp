// tests/unit/synth_sound_test.cpp
#include "audio/synth_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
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
