#pragma once
// The output device, shared by every engine in the process. Headless runs never open it; window
// runs open SDL audio on first need and keep it to the end of the process, since clips decoded
// for it may outlive any one engine.
namespace engine::audio_device {

// True when sound can be heard: a window run whose device opened. A failure to open is logged
// once; everything then goes on silently.
bool Ready();

// A mixing channel of its own for one source, or -1 when none is free (the source is silent).
int AcquireChannel();
void ReleaseChannel(int channel);

// Channels for one-shots are picked by the mixer from those no source owns.
constexpr int kSourceChannels = 224;
constexpr int kTotalChannels = 256;

}  // namespace engine::audio_device
