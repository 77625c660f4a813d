#pragma once
// The audio service of one engine: advances its sources once a frame by the frame's real time.
// Made on first use; it goes away with its engine.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class AudioSource;

class AudioSystem {
  public:
    static AudioSystem& Get();
    static std::unique_ptr<AudioSystem> CreateService(Engine& engine);
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    const std::vector<AudioSource*>& sources() const { return sources_; }

  private:
    AudioSystem() = default;
    void Tick();
    std::vector<AudioSource*> sources_;
    SystemHook tick_;
};

}  // namespace engine
