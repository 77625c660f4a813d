/*
 * Opens the audio device when it is first needed and hands out the mixer channels that sources
 * keep for themselves. Ready makes the one attempt to open and remembers its outcome,
 * AcquireChannel relies on it before marking a channel as taken, and ReleaseChannel gives the
 * channel back.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace engine::audio_device {

namespace {

struct Device {
    bool tried = false;
    bool open = false;
    std::vector<bool> taken = std::vector<bool>(kSourceChannels, false);
};

Device& D() {
    static Device device;
    return device;
}

bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device, sound is off: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Ogg one shows per clip
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: could not open the audio device, sound is off: ") +
                     Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Has to precede the reservation, since SDL_mixer can reserve only channels that exist. It
    // reserves the lowest numbers, which match the indices of taken.
    Mix_AllocateChannels(kTotalChannels);
    // Reserved channels are never picked for one-shots, so a source's channel stays its own.
    Mix_ReserveChannels(kSourceChannels);
    return true;
}

}  // namespace

bool Ready() {
    if (Application::isHeadless()) return false;
    Device& d = D();
    if (!d.tried) {
        // Set whatever the outcome, so a failure is warned about once and not retried.
        d.tried = true;
        d.open = Open();
    }
    return d.open;
}

int AcquireChannel() {
    if (!Ready()) return -1;
    auto& taken = D().taken;
    for (int i = 0; i < kSourceChannels; ++i)
        if (!taken[i]) {
            taken[i] = true;
            return i;
        }
    Log::Warning("Audio: every mixing channel is in use; a source stays silent.");
    return -1;
}

void ReleaseChannel(int channel) {
    // Accepts the -1 of a failed AcquireChannel. Reading open directly, not through Ready, keeps a
    // release from opening the device.
    if (channel < 0 || channel >= kSourceChannels || !D().open) return;
    Mix_HaltChannel(channel);
    D().taken[channel] = false;
}

}  // namespace engine::audio_device
