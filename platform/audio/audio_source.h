#pragma once
// A component that plays clips: one clip at a time with Play, any number of overlapping
// one-shots with PlayOneShot.
//
// Playback runs in real time (a lowered time scale does not slow sound). Its state (playing,
// paused, position, one-shots in flight) is kept by the source itself, the same in headless and
// window runs; a window run also sends it to the device. A source stops when its behaviour is
// disabled or its object deactivated, and plays on enable when playOnAwake is set.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1; values outside are clamped when heard
    bool loop = false;
    bool playOnAwake = true;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the output

    // Starts `clip` from its beginning (restarting it if it was playing or paused). No clip:
    // whatever was playing stops and nothing plays.
    void Play();
    // Holds the position; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots.
    void Stop();
    // Plays a clip over whatever this source plays, at volume × volumeScale; it does not change
    // `clip`, isPlaying or time.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Position in the clip being played, in seconds.
    float time() const { return static_cast<float>(time_); }
    // The clip that Play started (clip may have been changed since).
    const std::shared_ptr<AudioClip>& playingClip() const { return playingClip_; }
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
    // The gain the source is heard at now: volume × the group's gain.
    float effectiveVolume() const;

    // Advances playback by one frame's real time; the engine's audio system calls it.
    void Advance(double seconds);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAttached() override;
    void OnDetached() override;

  private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double remaining;
        int channel;
        long startFrame;
    };
    void ApplyVolume();
    void HaltDevice();

    std::shared_ptr<AudioClip> playingClip_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    long startFrame_ = -1;  // the frame Play ran in does not advance the position
    std::vector<OneShot> oneShots_;
    int channel_ = -1;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
