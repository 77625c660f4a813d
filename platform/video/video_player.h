#pragma once
// Plays a local video file into an RGBA image that UI raw images can show.
//
// Preparing opens and decodes the file on a worker thread; the player's per-frame step (after
// LateUpdate, before rendering) picks up the results, so every notification arrives on the main
// thread and a Play() called from Update shows its picture in the same frame.
//
// Playback follows the engine's real frame time (unscaledDeltaTime) unless useScaledTime is set:
// a house ad keeps playing in real time whatever the game's time scale. In headless runs the
// step waits for the worker, so preparation completes in the frame it was asked for and the
// picture shown depends only on engine time, never on the machine's speed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/image.h"

namespace engine {

class Engine;
class VideoDecoder;
struct DecodedFrame;

class VideoPlayer : public Behaviour {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;  // a local file path
    bool isLooping = false;
    bool useScaledTime = false;
    // Receives every shown frame; created when preparation completes if left empty. Release()
    // frees its pixels but keeps the object, so an image bound to it shows the next video too.
    std::shared_ptr<Image> targetTexture;

    Event<VideoPlayer*> prepareCompleted;
    // Raised each time playback reaches the end, looping or not.
    Event<VideoPlayer*> loopPointReached;
    // A missing, unreadable or undecodable file; the message names the file and the reason.
    Event<VideoPlayer*, std::string> errorReceived;

    // Opens `url` in the background; prepareCompleted or errorReceived follows. Preparing the
    // url already prepared only raises prepareCompleted again.
    void Prepare();
    // Prepares first when needed. Playing again after the end starts from the beginning.
    void Play();
    void Pause();
    // Stops and rewinds to the first frame; the decoder stays prepared.
    void Stop();
    // Frees the decoder and the texture's pixels. A later Prepare or Play starts afresh.
    void Release();
    void SetTime(double seconds);

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    double length() const { return length_; }  // seconds; 0 until prepared
    double time() const { return time_; }
    long frame() const { return frame_; }  // index of the shown frame, -1 when none
    double frameRate() const { return frameRate_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Changes whenever targetTexture's pixels do, so a renderer knows when to upload again.
    uint64_t textureRevision() const { return revision_; }

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    void Step();
    bool FinishPreparing(bool wait);
    bool ShowDue(bool wait, bool* ended, double* streamEnd);
    void Show(DecodedFrame& frame);
    void Rewind(double seconds);
    void Fail(const std::string& reason);
    void DropDecoder();

    std::unique_ptr<VideoDecoder> decoder_;
    std::string decoderUrl_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool announce_ = false;  // prepareCompleted due at the next step
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool holdTime_ = false;  // the frame playback starts in shows the start
    bool atEnd_ = false;
    double time_ = 0;
    double length_ = 0;
    double frameRate_ = 0;
    long frame_ = -1;
    int width_ = 0;
    int height_ = 0;
    uint64_t revision_ = 0;

    Engine* engine_ = nullptr;
    uint64_t systemId_ = 0;
};

}  // namespace engine
