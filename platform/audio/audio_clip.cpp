#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace engine {

namespace {

struct Header {
    float length;
    int frequency;
    int channels;
};

bool StartsWith(const std::vector<uint8_t>& b, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}

uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

uint64_t Le64(const uint8_t* p) {
    return Le32(p) | uint64_t(Le32(p + 4)) << 32;
}

// SDL's own WAV reader: it knows every encoding the device side will accept.
std::optional<Header> ReadWav(const std::vector<uint8_t>& bytes, std::string& why) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        why = SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) {
        why = "no sample format";
        return std::nullopt;
    }
    return Header{static_cast<float>(double(length / frameBytes) / spec.freq), spec.freq,
                  spec.channels};
}

// Ogg Vorbis: the rate and channels come from the identification header in the first page, the
// length from the granule position (samples) of the last page.
std::optional<Header> ReadOgg(const std::vector<uint8_t>& b, std::string& why) {
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader + 1) {
        why = "truncated";
        return std::nullopt;
    }
    const size_t segments = b[26];
    const size_t packet = kPageHeader + segments;
    if (b.size() < packet + 16 || b[packet] != 1 || !StartsWith(b, packet + 1, "vorbis")) {
        why = "no Vorbis identification header";
        return std::nullopt;
    }
    const int channels = b[packet + 11];
    const int rate = static_cast<int>(Le32(&b[packet + 12]));
    if (channels <= 0 || rate <= 0) {
        why = "bad identification header";
        return std::nullopt;
    }
    for (size_t at = b.size() - kPageHeader; at > 0; --at) {
        if (!StartsWith(b, at, "OggS")) continue;
        const uint64_t granule = Le64(&b[at + 6]);
        if (granule == ~uint64_t{0}) continue;  // a page with no finished packet
        return Header{static_cast<float>(double(granule) / rate), rate, channels};
    }
    why = "no final page";
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto asset = Resources::LoadSound(path);
    if (!asset) {
        Log::Warning("Audio: no sound at \"" + path + "\"; it stays silent.");
        return nullptr;
    }
    return FromAsset(std::move(asset));
}

std::shared_ptr<AudioClip> AudioClip::FromAsset(std::shared_ptr<const SoundAsset> asset) {
    if (!asset) return nullptr;
    const auto& bytes = asset->bytes;
    std::string why;
    std::optional<Header> header;
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        header = ReadWav(bytes, why);
    else if (StartsWith(bytes, 0, "OggS"))
        header = ReadOgg(bytes, why);
    else
        why = "neither WAV nor Ogg Vorbis";
    if (!header) {
        Log::Warning("Audio: sound \"" + asset->path + "\" cannot be read (" + why +
                     "); it stays silent.");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = asset->path;
    clip->length_ = header->length;
    clip->frequency_ = header->frequency;
    clip->channels_ = header->channels;
    clip->asset_ = std::move(asset);
    if (audio_device::Ready()) {
        clip->decoding_ = std::make_unique<Decoding>();
        clip->decoding_->asset = clip->asset_;
        // An SDL thread, so that SDL's per-thread error text goes with it. Without one, the
        // first play decodes the clip.
        clip->decoder_ = SDL_CreateThread(RunDecoding, "clip decode", clip->decoding_.get());
    }
    return clip;
}

AudioClip::~AudioClip() {
    if (decoder_) {
        const Decoded decoded = JoinDecoding();
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    }
    if (chunk_) Mix_FreeChunk(chunk_);
}

AudioClip::Decoded AudioClip::Decode(const SoundAsset& asset) {
    // One at a time: the clips of a scene take turns on one core instead of all competing with
    // the first frames' drawing.
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    Decoded decoded;
    const auto& bytes = asset.bytes;
    decoded.chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    // SDL keeps its error per thread: it is read here, on the thread that met it.
    if (!decoded.chunk) decoded.error = Mix_GetError();
    return decoded;
}

int AudioClip::RunDecoding(void* decoding) {
    auto& d = *static_cast<Decoding*>(decoding);
    d.result = Decode(*d.asset);
    d.done = true;
    return 0;
}

AudioClip::Decoded AudioClip::JoinDecoding() const {
    SDL_WaitThread(decoder_, nullptr);
    decoder_ = nullptr;
    return std::move(decoding_->result);
}

bool AudioClip::ready() const {
    if (decodeTried_) return true;
    if (decoder_) return decoding_->done;
    return !audio_device::Ready();
}

Mix_Chunk* AudioClip::chunk() const {
    if (decodeTried_) return chunk_;
    Decoded decoded;
    if (decoder_) {
        decoded = JoinDecoding();
    } else {
        if (!audio_device::Ready()) return chunk_;
        decoded = Decode(*asset_);
    }
    decodeTried_ = true;
    chunk_ = decoded.chunk;
    if (!chunk_)
        Log::Warning("Audio: sound \"" + name_ + "\" does not decode (" + decoded.error +
                     "); it stays silent.");
    return chunk_;
}

}  // namespace engine
