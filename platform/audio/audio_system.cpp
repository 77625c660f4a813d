#include "platform/audio/audio_system.h"

#include <algorithm>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace engine {

namespace {
struct Registration {
    const Engine* engine;
    std::weak_ptr<AudioSystem> system;
};
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}
}  // namespace

AudioSystem& AudioSystem::Get() {
    Engine& engine = Engine::Current();
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [](const Registration& r) { return r.system.expired(); }),
                   registry.end());
    for (auto& r : registry)
        if (r.engine == &engine)
            if (auto system = r.system.lock()) return *system;
    // The engine's system list owns it; the engine destroys its objects (and so detaches every
    // source) before the list goes.
    std::shared_ptr<AudioSystem> system(new AudioSystem());
    AudioSystem* raw = system.get();
    // After LateUpdate: what the frame's scripts started counts from the next frame on.
    engine.AddSystem(Phase::Animation, [system] { system->Tick(); });
    registry.push_back({&engine, system});
    return *raw;
}

void AudioSystem::Add(AudioSource* source) {
    sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::Tick() {
    const double dt = Engine::Current().time().unscaledDeltaTime;
    for (AudioSource* s : sources_) s->Advance(dt);
}

}  // namespace engine
