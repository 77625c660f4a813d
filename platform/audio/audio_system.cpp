/*
 * Keeps a list of an engine's audio sources and, on a hook in the Animation phase, advances each
 * by the frame's unscaled time. Sources add themselves when attached and must remove themselves
 * before they are freed, as the list holds plain pointers.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    return GetService<AudioSystem>();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateService(Engine& engine) {
    std::unique_ptr<AudioSystem> system(new AudioSystem());
    // The object stays put when the unique_ptr is returned, so the hook can keep this pointer.
    AudioSystem* raw = system.get();
    // After LateUpdate: what the frame's scripts started counts from the next frame on.
    system->tick_ = SystemHook(engine, Phase::Animation, [raw] { raw->Tick(); });
    return system;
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
