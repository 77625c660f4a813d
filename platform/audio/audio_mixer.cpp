/*
 * Keeps named volume values in one map that a mixer shares with its two groups. The mixer writes
 * the map through SetFloat, and a group looks up its own parameter each time gain() is asked, so a
 * change shows at the next reading without any notice being sent. Values are stored raw and
 * clamped only on the way out.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

struct AudioMixerGroup::Params {
    std::map<std::string, float> values;
};

float AudioMixerGroup::gain() const {
    auto it = params_->values.find(parameter_);
    return it == params_->values.end() ? 1.f : AudioMixer::ValueToGain(it->second);
}

AudioMixer::AudioMixer(std::string name)
    : name_(std::move(name)), params_(std::make_shared<AudioMixerGroup::Params>()) {
    params_->values = {{"MusicVolume", 1.f}, {"SFXVolume", 1.f}};
    // Plain new, since the constructor is private and std::make_shared could not reach it.
    groups_.push_back(
        std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup("Music", "MusicVolume", params_)));
    groups_.push_back(
        std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup("SFX", "SFXVolume", params_)));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = params_->values.find(parameter);
    if (it == params_->values.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = params_->values.find(parameter);
    if (it == params_->values.end()) return false;
    value = it->second;
    return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

float AudioMixer::ValueToGain(float value) {
    // std::clamp would hand NaN back, as its comparisons with NaN are all false.
    if (std::isnan(value)) return 0.f;
    return std::clamp(value, 0.f, 1.f);
}

}  // namespace engine
