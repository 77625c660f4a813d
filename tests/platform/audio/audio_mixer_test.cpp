/*
 * Checks how a value set on the mixer becomes the loudness of a source. The value is stored under
 * a parameter name, the matching group turns it into a gain from 0 to 1, and a source multiplies
 * that gain by its own volume. No source is played here: effectiveVolume() is read directly after
 * the settings change.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>
#include <limits>

#include "audio_fixture.h"

using namespace engine;

namespace {

using AudioMixerTest = testing_support::EngineTest;

TEST_F(AudioMixerTest, SliderValueIsTheGain) {
    struct Case {
        float value;
        float gain;
    };
    // Values from 0 to 1 come back exactly and the rest are clamped. NaN fails every ordered
    // comparison, so a plain clamp could let it through; it has to give silence.
    const Case cases[] = {{0.f, 0.f},
                          {1.f, 1.f},
                          {0.25f, 0.25f},
                          {0.7f, 0.7f},
                          {-1.f, 0.f},
                          {2.f, 1.f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    auto mixer = AudioMixer::Create();
    auto music = mixer->FindGroup("Music");
    ASSERT_NE(music, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AudioMixer::ValueToGain(c.value), c.gain);
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.value));
        EXPECT_EQ(music->gain(), c.gain);
    }
}

TEST_F(AudioMixerTest, ExposesExactlyTheTwoVolumes) {
    auto mixer = AudioMixer::Create();
    float v = -5;
    for (const char* name : {"MusicVolume", "SFXVolume"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(mixer->GetFloat(name, v));
        EXPECT_EQ(v, 1.f) << "full gain until told otherwise";
        EXPECT_TRUE(mixer->SetFloat(name, 2.5f));
        ASSERT_TRUE(mixer->GetFloat(name, v));
        EXPECT_EQ(v, 2.5f) << "kept as set, clamped only when heard";
    }
    // -5 matches no stored value, so it shows that a refused read leaves the output argument
    // untouched.
    v = -5;
    EXPECT_FALSE(mixer->SetFloat("MasterVolume", 0.f));
    EXPECT_FALSE(mixer->GetFloat("MasterVolume", v));
    EXPECT_EQ(v, -5.f);
    EXPECT_EQ(mixer->FindGroup("Master"), nullptr);
}

TEST_F(AudioMixerTest, EachGroupScalesOnlyItsSources) {
    auto mixer = AudioMixer::Create();
    auto* music = audio_testing::MakeSource(audio_testing::Clip("m", 1.0));
    auto* sfx = audio_testing::MakeSource(audio_testing::Clip("s", 1.0));
    auto* direct = audio_testing::MakeSource(audio_testing::Clip("d", 1.0));
    music->outputAudioMixerGroup = mixer->FindGroup("Music");
    sfx->outputAudioMixerGroup = mixer->FindGroup("SFX");
    music->volume = 0.5f;
    sfx->volume = 0.8f;
    direct->volume = 1.5f;
    mixer->SetFloat("MusicVolume", 0.5f);
    mixer->SetFloat("SFXVolume", 0.f);
    // Source volume times group gain: 0.5 * 0.5 = 0.25 for music, 0.8 * 0 = 0 for effects.
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 0.f);
    EXPECT_FLOAT_EQ(direct->effectiveVolume(), 1.f) << "no group: own volume, clamped";

    // A source keeps its routing when the scene drops the mixer.
    mixer->SetFloat("SFXVolume", 0.5f);
    // The group has to stay usable without the mixer and keep its last gain: 0.8 * 0.5 = 0.4.
    mixer.reset();
    EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 0.4f);
}

}  // namespace
