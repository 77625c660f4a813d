#pragma once
// Audio tests: clips of exact lengths made in memory, so that no case depends on a packaged file.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "support/engine_fixture.h"

namespace audio_testing {

// A 16-bit PCM WAV of `seconds` of a quiet square wave.
inline std::vector<uint8_t> WavBytes(double seconds, int rate = 8000, int channels = 1) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(rate);
    u32(rate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < frames * channels; ++i)
        u16((i / 20) % 2 ? 2000 : static_cast<uint16_t>(-2000));
    return b;
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
    auto asset = std::make_shared<engine::SoundAsset>();
    asset->path = name;
    asset->bytes = WavBytes(seconds);
    return engine::AudioClip::FromAsset(asset);
}

// A source on its own object, fields set before it wakes, as a scene author would.
inline engine::AudioSource* MakeSource(std::shared_ptr<engine::AudioClip> clip, bool loop = false,
                                       bool playOnAwake = false) {
    engine::Engine::BuildScope scope;
    auto* s = engine::GameObject::Create("Source")->AddComponent<engine::AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    return s;
}

}  // namespace audio_testing
