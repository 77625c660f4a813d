/*
 * Plays clips by keeping a logical clock per sound and mirroring it to a mixer channel when there
 * is one. Play, Pause, Stop and PlayOneShot change the state at once; Advance, called once a
 * frame, moves the clock, ends or wraps sounds and resends the volumes. The clip's channel is
 * acquired at the first need and held until the source is detached, while one-shots take whichever
 * channel the mixer gives them. With no chunk or channel the clock runs on alone.
 */
#include "platform/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {
// As for the engine's waits: frame steps that add up to a clip's length reach its end.
constexpr double kEpsilon = 1e-9;

int DeviceVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

void AudioSource::OnAttached() {
    system_ = &AudioSystem::Get();
    system_->Add(this);
}

void AudioSource::OnDetached() {
    // Stop comes before the release, so the channel is quiet when another source acquires it.
    Stop();
    if (system_) system_->Remove(this);
    system_ = nullptr;
    audio_device::ReleaseChannel(channel_);
    channel_ = -1;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

float AudioSource::effectiveVolume() const {
    const float v = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    return outputAudioMixerGroup ? v * outputAudioMixerGroup->gain() : v;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        // It would stop again at once: a disabled source is silent.
        Log::Warning("Audio: cannot play the disabled audio source on \"" + name() + "\".");
        return;
    }
    // Halts the old sound even when the new clip is empty or has no chunk to replace it on the
    // channel.
    HaltDevice();
    playingClip_ = clip;
    playing_ = static_cast<bool>(clip);
    paused_ = false;
    time_ = 0;
    startFrame_ = Time::frameCount();
    if (!playing_) return;
    if (Mix_Chunk* chunk = clip->chunk()) {
        if (channel_ < 0) channel_ = audio_device::AcquireChannel();
        if (channel_ >= 0) {
            // Set before playing, so the sound does not start at the level left on the channel.
            Mix_Volume(channel_, DeviceVolume(effectiveVolume()));
            Mix_PlayChannel(channel_, chunk, loop ? -1 : 0);
        }
    }
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (channel_ >= 0) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (channel_ >= 0) Mix_Resume(channel_);
}

void AudioSource::Stop() {
    HaltDevice();
    playing_ = false;
    paused_ = false;
    time_ = 0;
    for (auto& s : oneShots_)
        if (s.channel >= 0) Mix_HaltChannel(s.channel);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    int channel = -1;
    if (Mix_Chunk* chunk = oneShot->chunk()) {
        // -1 picks a free channel outside the ones reserved for sources.
        channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel >= 0) Mix_Volume(channel, DeviceVolume(effectiveVolume() * volumeScale));
    }
    // Read before the push, whose std::move empties oneShot.
    const double length = oneShot->length();
    oneShots_.push_back({std::move(oneShot), volumeScale, length, channel, Time::frameCount()});
}

void AudioSource::Advance(double seconds) {
    if (playing_ && !paused_ && startFrame_ != Time::frameCount()) {
        time_ += seconds;
        const double length = playingClip_->length();
        if (time_ + kEpsilon >= length) {
            if (loop && length > 0) {
                // Keeps the overshoot: a 2 s clip at 1.9 s plus a 0.25 s frame goes on at 0.15 s.
                // A position just short of the end survives fmod, so the next line sends it to 0.
                time_ = std::fmod(time_, length);
                if (time_ + kEpsilon >= length) time_ = 0;
            } else {
                // The device stops on its own at the end; the logical clock decides for both.
                HaltDevice();
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& s : oneShots_)
        if (s.startFrame != Time::frameCount()) s.remaining -= seconds;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= kEpsilon; });
    // Resent each frame, so changes to volume or the group's parameter reach sounds already
    // playing.
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (channel_ >= 0 && playing_) Mix_Volume(channel_, DeviceVolume(effectiveVolume()));
    for (auto& s : oneShots_)
        if (s.channel >= 0) Mix_Volume(s.channel, DeviceVolume(effectiveVolume() * s.volumeScale));
}

void AudioSource::HaltDevice() {
    if (channel_ >= 0) Mix_HaltChannel(channel_);
}

}  // namespace engine
