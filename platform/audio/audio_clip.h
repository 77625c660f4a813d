#pragma once
// A sound loaded from the packaged resources: WAV, or Ogg Vorbis.
//
// Loading reads the file's header for its length, so a headless run knows every clip's length
// without an audio device. In a window run the clip is decoded whole into memory for the device
// (clips are short; a chunk can play on any number of channels at once, SDL_mixer's one
// streamed "music" channel could serve only one source). The decode starts on a thread of its
// own when the clip is loaded: converting a music loop to the device's format takes longer than
// a frame, and the first play of a clip should not wait for it.
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/resources.h"

struct Mix_Chunk;
struct SDL_Thread;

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

    // The decoded sound for the device (waiting for a decode still running); nullptr when
    // nothing can be heard (headless, no device, or the decoder refused the file: warned once).
    Mix_Chunk* chunk() const;
    // Whether chunk() would answer without decoding: the decode has finished, or there is no
    // device to decode for.
    bool ready() const;

  private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;  // why there is no chunk
    };
    // A decode on its own thread: what it works on and what it makes.
    struct Decoding {
        std::shared_ptr<const SoundAsset> asset;
        Decoded result;
        std::atomic<bool> done{false};
    };
    static Decoded Decode(const SoundAsset& asset);
    static int RunDecoding(void* decoding);
    // The decode's result once its thread has ended.
    Decoded JoinDecoding() const;

    AudioClip() = default;
    std::string name_;
    std::shared_ptr<const SoundAsset> asset_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::unique_ptr<Decoding> decoding_;
    mutable SDL_Thread* decoder_ = nullptr;  // running or not yet joined
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable bool decodeTried_ = false;
};

}  // namespace engine
