#pragma once
// A sound loaded from the packaged resources: WAV, or Ogg Vorbis.
//
// Loading reads the file's header for its length, so a headless run knows every clip's length
// without an audio device. In a window run the clip is decoded whole into memory for the device
// (clips are short; a chunk can play on any number of channels at once, SDL_mixer's one
// streamed "music" channel could serve only one source).
#include <memory>
#include <string>

#include "platform/core/resources.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    // A packaged sound by resource path ("Sounds/MenusMusic"). A missing or unreadable file is a
    // warning in the log and nullptr, which plays as silence.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static std::shared_ptr<AudioClip> FromAsset(std::shared_ptr<const SoundAsset> asset);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // The decoded sound for the device, made on first need; nullptr when nothing can be heard
    // (headless, no device, or the decoder refused the file: warned once).
    Mix_Chunk* chunk() const;

  private:
    AudioClip() = default;
    std::string name_;
    std::shared_ptr<const SoundAsset> asset_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable bool decodeTried_ = false;
};

}  // namespace engine
