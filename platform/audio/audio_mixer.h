#pragma once
// An audio mixer with two groups, "Music" and "SFX", whose gains are the exposed parameters
// "MusicVolume" and "SFXVolume".
//
// Parameter to gain: linear, gain = clamp(value, 0, 1). 0 is silent, 1 is the clip at full
// level, 0.5 is half the amplitude. The kit's volume sliders run 0..1 and their values are handed
// over unchanged, so a slider's position is the gain. Values outside 0..1 are kept as set (GetFloat
// returns them) but act as their clamped value; NaN acts as 0. Both parameters start at 1.
//
// A source routed to a group plays at source volume × group gain; a source with no group plays
// at its own volume.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
  public:
    const std::string& name() const { return name_; }
    // The group's gain now, from its mixer parameter.
    float gain() const;

  private:
    friend class AudioMixer;
    struct Params;
    AudioMixerGroup(std::string name, std::string parameter, std::shared_ptr<const Params> params)
        : name_(std::move(name)), parameter_(std::move(parameter)), params_(std::move(params)) {}
    std::string name_;
    std::string parameter_;
    // Shared with the mixer (not the mixer itself), so a group outlives its mixer safely.
    std::shared_ptr<const Params> params_;
};

class AudioMixer {
  public:
    static std::shared_ptr<AudioMixer> Create(std::string name = "SoundMixer");

    const std::string& name() const { return name_; }
    // False (and nothing changes) when no exposed parameter has that name.
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // The group with this name ("Music", "SFX"), or nullptr.
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;

    // The gain a parameter value stands for.
    static float ValueToGain(float value);

  private:
    explicit AudioMixer(std::string name);
    std::string name_;
    std::shared_ptr<AudioMixerGroup::Params> params_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
