/*
 * Keeps a playback clock and asks a background decoder, frame by frame, for the picture due at
 * that time. Calls such as Play, Stop and SetTime change flags, the clock or the decoder's
 * position and show nothing themselves; Step then finishes preparation, advances the clock, shows
 * the due frame and handles the end. DropDecoder returns the state to unprepared, and Release,
 * Fail and a Prepare for another url go through it. A decoder exists whenever preparing_ or
 * prepared_ is set, and Rewind and ShowDue rely on that.
 */
#include "platform/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/video/video_decoder.h"

namespace engine {
namespace {
// In seconds. Summed frame times can land a hair short of the end, and without this slack the end
// would come one frame late.
constexpr double kTimeEpsilon = 1e-6;
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnAttached() {
    engine_ = &Engine::Current();
    std::weak_ptr<Object> alive = weak_from_this();
    systemId_ = engine_->AddSystem(Phase::Animation, [this, alive] {
        // The engine runs a snapshot of its systems: this one may outlive its player by a phase.
        if (auto self = alive.lock(); self && !IsDestroyed()) Step();
    });
}

void VideoPlayer::OnDetached() {
    Release();
    // The id means something only to the engine that issued it, which may be gone or replaced by
    // now.
    if (engine_ && Engine::Exists() && &Engine::Current() == engine_)
        engine_->RemoveSystem(systemId_);
    engine_ = nullptr;
}

void VideoPlayer::Prepare() {
    if (decoder_ && decoderUrl_ == url) {
        // Raised by the next Step, not inside this call. While the same url is still opening,
        // nothing needs doing.
        if (prepared_) announce_ = true;
        return;
    }
    DropDecoder();
    decoder_ = std::make_unique<VideoDecoder>(url);
    decoderUrl_ = url;
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (!decoder_ || decoderUrl_ != url) Prepare();
    if (!prepared_) {
        playWhenPrepared_ = true;
        return;
    }
    if (playing_) return;
    if (atEnd_) Rewind(0);
    playing_ = true;
    // The current frame's delta covers time before playback began, so adding it would skip the
    // start of the video.
    holdTime_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    Pause();
    if (prepared_ && (time_ > 0 || frame_ != 0)) Rewind(0);
}

void VideoPlayer::SetTime(double seconds) {
    if (!prepared_) return;
    seconds = std::max(0.0, seconds);
    // A length of 0 means unknown, so only the lower bound applies then.
    if (length_ > 0) seconds = std::min(seconds, length_);
    Rewind(seconds);
}

void VideoPlayer::Release() {
    DropDecoder();
    if (targetTexture) {
        targetTexture->rgba.clear();
        targetTexture->rgba.shrink_to_fit();
        targetTexture->width = 0;
        targetTexture->height = 0;
        targetTexture->revision = ++revision_;
    }
}

// revision_ is left alone on purpose: restarting it could repeat a number a renderer has already
// seen.
void VideoPlayer::DropDecoder() {
    VideoDecoder::Retire(std::move(decoder_));  // the worker ends on its own
    decoderUrl_.clear();
    preparing_ = prepared_ = announce_ = playWhenPrepared_ = playing_ = atEnd_ = false;
    holdTime_ = false;
    time_ = length_ = frameRate_ = 0;
    frame_ = -1;
    width_ = height_ = 0;
}

void VideoPlayer::Rewind(double seconds) {
    time_ = seconds;
    atEnd_ = false;
    decoder_->Seek(seconds);
}

void VideoPlayer::Fail(const std::string& reason) {
    // Built before DropDecoder, which clears decoderUrl_ and gives away the decoder that owns the
    // string behind `reason`.
    const std::string message = "Video player: cannot play '" + decoderUrl_ + "': " + reason;
    DropDecoder();
    Log::Warning(message);
    errorReceived.Invoke(this, message);
}

// ---- the per-frame step --------------------------------------------------------------------

bool VideoPlayer::FinishPreparing(bool wait) {
    const VideoDecoder::OpenState state = decoder_->State(wait);
    if (state == VideoDecoder::OpenState::Opening) return false;
    preparing_ = false;
    if (state == VideoDecoder::OpenState::Failed) {
        Fail(decoder_->Error());
        return false;
    }
    const VideoDecoder::Info& info = decoder_->info();
    prepared_ = true;
    width_ = info.width;
    height_ = info.height;
    length_ = info.length;
    frameRate_ = info.frameRate;
    time_ = 0;
    ShowDue(wait, nullptr, nullptr);  // the first frame, queued by the worker before Ready
    announce_ = true;
    return true;
}

bool VideoPlayer::ShowDue(bool wait, bool* ended, double* streamEnd) {
    VideoDecoder::Pull pull = decoder_->Take(time_, wait);
    if (ended) *ended = pull.ended;
    if (streamEnd) *streamEnd = pull.streamEnd;
    if (!pull.frame) return false;
    Show(*pull.frame);
    return true;
}

void VideoPlayer::Show(DecodedFrame& frame) {
    if (!targetTexture) targetTexture = std::make_shared<Image>();
    targetTexture->width = width_;
    targetTexture->height = height_;
    targetTexture->rgba = std::move(frame.rgba);
    targetTexture->revision = ++revision_;
    // With 30 frames per second, a pts of 0.5 gives frame 15. Without a rate the shown frames are
    // counted, from -1 to 0 for the first.
    frame_ = frameRate_ > 0 ? std::lround(frame.pts * frameRate_) : frame_ + 1;
}

void VideoPlayer::Step() {
    const bool wait = Application::isHeadless();
    if (preparing_ && !FinishPreparing(wait)) return;
    if (!prepared_) return;

    if (announce_) {
        announce_ = false;
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            playing_ = true;
            holdTime_ = true;
        }
        prepareCompleted.Invoke(this);
        // A handler may have released the player, pointed it elsewhere or destroyed it.
        if (!prepared_ || IsDestroyed()) return;
    }

    if (playing_ && !holdTime_ && isActiveAndEnabled()) {
        const TimeState& t = engine_->time();
        time_ += useScaledTime ? t.deltaTime : t.unscaledDeltaTime;
    }
    holdTime_ = false;

    bool ended = false;
    double streamEnd = 0;
    // Runs while paused too, so the picture after a SetTime or Stop still appears.
    ShowDue(wait, &ended, &streamEnd);
    if (!playing_) return;

    // The end is the container's length, or the last frame's end when the stream stops short.
    double end = length_ > 0 ? length_ : std::numeric_limits<double>::infinity();
    // With a length of 10 and a stream ending at 9.8, the end is 9.8. With no known length it
    // stays infinite until the decoder reports the end.
    if (ended) end = std::min(end, streamEnd);
    if (time_ + kTimeEpsilon < end) return;

    if (isLooping && end > 0) {
        const double over = time_ - end;
        // Carries the overshoot into the next round: at 10.02 of 10 seconds playback resumes at
        // 0.02. A step longer than the whole video, or a time just under the end, restarts at 0.
        Rewind(over > 0 && over < end ? over : 0);
        ShowDue(wait, nullptr, nullptr);
    } else {
        time_ = end;
        playing_ = false;
        atEnd_ = true;
    }
    // Comes last, after the state is settled, because a handler may release or restart the player.
    loopPointReached.Invoke(this);
}

}  // namespace engine
