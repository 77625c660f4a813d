#include "platform/video/video_decoder.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/deferred_free.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

constexpr size_t kQueueFrames = 8;
constexpr double kTimeEpsilon = 1e-9;
// The scaler's SIMD stores write whole blocks of pixels (16 RGBA pixels here), overrunning a row
// whose width is not a multiple of the block. So it writes into rows padded to this many pixels
// and aligned for the widest vector stores, and each frame is packed tightly afterwards.
constexpr int kScaledRowPixels = 64;
constexpr int kScaledAlign = 64;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Failures are reported through the engine log by the player; FFmpeg's own chatter on stderr
// (every broken packet of a corrupt file) would only be noise.
void QuietFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

struct VideoDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // The scaler writes here, never into the tightly packed frame handed out.
    uint8_t* scaled[4] = {};
    int scaledStride[4] = {};
    int stream = -1;
    AVRational timeBase{1, 1};
    int64_t start = 0;
    bool draining = false;
    double lastPts = -1;

    ~Av() {
        sws_freeContext(scaler);
        av_freep(&scaled[0]);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // The next decoded frame into `frame`; false at the end of the stream or on a fatal error.
    bool Next() {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) return true;
            if (r != AVERROR(EAGAIN) || draining) return false;
            r = av_read_frame(format, packet);
            if (r < 0) {
                // End of file (or unreadable rest): flush the frames the decoder still holds.
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            // A packet the decoder rejects is skipped, as players do with damaged streams.
            av_packet_unref(packet);
        }
    }

    double FrameTime(double frameRate) {
        int64_t ts = frame->best_effort_timestamp;
        double pts;
        if (ts == AV_NOPTS_VALUE)
            pts = lastPts < 0 ? 0 : lastPts + (frameRate > 0 ? 1.0 / frameRate : 0);
        else
            pts = static_cast<double>(ts - start) * av_q2d(timeBase);
        lastPts = pts;
        return pts;
    }
};

VideoDecoder::VideoDecoder(std::string path) : path_(std::move(path)) {
    QuietFfmpeg();
    worker_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    RequestQuit();
    worker_.join();
}

void VideoDecoder::RequestQuit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
}

void VideoDecoder::Retire(std::unique_ptr<VideoDecoder> decoder) {
    if (!decoder) return;
    decoder->RequestQuit();
    DeferredFree::Later(std::move(decoder));
}

void VideoDecoder::Run() {
    av_ = std::make_unique<Av>();
    const bool ok = Open();
    {
        std::lock_guard lock(mutex_);
        state_ = ok ? OpenState::Ready : OpenState::Failed;
    }
    changed_.notify_all();
    if (ok) DecodeLoop();
    av_.reset();
}

bool VideoDecoder::Open() {
    Av& av = *av_;
    av.format = avformat_alloc_context();
    if (!av.format) {
        error_ = "out of memory";
        return false;
    }
    // Lets the destructor abort a read that blocks.
    av.format->interrupt_callback.callback = [](void* self) -> int {
        return static_cast<VideoDecoder*>(self)->quit_.load() ? 1 : 0;
    };
    av.format->interrupt_callback.opaque = this;
    int r = avformat_open_input(&av.format, path_.c_str(), nullptr, nullptr);
    if (r < 0) {
        error_ = AvError(r);
        return false;
    }
    r = avformat_find_stream_info(av.format, nullptr);
    if (r < 0) {
        error_ = AvError(r);
        return false;
    }
    const AVCodec* codec = nullptr;
    av.stream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (av.stream < 0 || !codec) {
        error_ = "no video stream";
        return false;
    }
    AVStream* stream = av.format->streams[av.stream];
    av.codec = avcodec_alloc_context3(codec);
    if (!av.codec || avcodec_parameters_to_context(av.codec, stream->codecpar) < 0) {
        error_ = "cannot set up the decoder";
        return false;
    }
    // One decoding thread: frame threading would hold frames back and multiply the threads
    // for clips this small.
    av.codec->thread_count = 1;
    r = avcodec_open2(av.codec, codec, nullptr);
    if (r < 0) {
        error_ = AvError(r);
        return false;
    }
    av.packet = av_packet_alloc();
    av.frame = av_frame_alloc();
    if (!av.packet || !av.frame) {
        error_ = "out of memory";
        return false;
    }
    av.timeBase = stream->time_base;
    av.start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;

    // The nominal rate of a constant-rate clip; the average when the nominal one is a VFR tick.
    AVRational rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240) rate = stream->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) info_.frameRate = av_q2d(rate);
    // Frames times their duration where both are known: muxers often store as the stream's
    // duration the start of the last frame, one frame short.
    if (stream->nb_frames > 0 && info_.frameRate > 0)
        info_.length = static_cast<double>(stream->nb_frames) / info_.frameRate;
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info_.length = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (av.format->duration != AV_NOPTS_VALUE && av.format->duration > 0)
        info_.length = static_cast<double>(av.format->duration) / AV_TIME_BASE;

    // Being prepared means a picture can be shown, so the first frame is decoded here: a file
    // with a video header but no decodable picture fails now rather than during playback.
    if (!av.Next()) {
        error_ = "no decodable video frame";
        return false;
    }
    if (av.frame->width <= 0 || av.frame->height <= 0) {
        error_ = "video frame has no size";
        return false;
    }
    info_.width = av.frame->width;
    info_.height = av.frame->height;
    std::optional<DecodedFrame> first = Convert();
    if (!first) {
        error_ = "unsupported pixel format";
        return false;
    }
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(*first));
    return true;
}

std::optional<DecodedFrame> VideoDecoder::Convert() {
    Av& av = *av_;
    AVFrame* f = av.frame;
    const int w = info_.width, h = info_.height;
    // Frames are scaled to the size of the first one, should a stream change size midway.
    av.scaler =
        sws_getCachedContext(av.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                             w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scaler ||
        (!av.scaled[0] && av_image_alloc(av.scaled, av.scaledStride, FFALIGN(w, kScaledRowPixels),
                                         h, AV_PIX_FMT_RGBA, kScaledAlign) < 0)) {
        av_frame_unref(f);
        return std::nullopt;
    }
    // The source planes come from the decoder, which pads them for readers like the scaler.
    const int rows =
        sws_scale(av.scaler, f->data, f->linesize, 0, f->height, av.scaled, av.scaledStride);
    DecodedFrame out;
    out.pts = av.FrameTime(info_.frameRate);
    av_frame_unref(f);
    if (rows <= 0) return std::nullopt;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    av_image_copy_plane(out.rgba.data(), w * 4, av.scaled[0], av.scaledStride[0], w * 4, h);
    return out;
}

void VideoDecoder::SeekStream(double seconds) {
    Av& av = *av_;
    const int64_t ts = av.start + static_cast<int64_t>(std::floor(seconds / av_q2d(av.timeBase)));
    if (av_seek_frame(av.format, av.stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(av.format, av.stream, av.start, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(av.codec);
    av.draining = false;
    av.lastPts = -1;
}

void VideoDecoder::DecodeLoop() {
    const double frameTime = info_.frameRate > 0 ? 1.0 / info_.frameRate : 0;
    uint64_t serial = 0;
    double lastEnd = av_->lastPts + frameTime;  // the first frame, decoded by Open
    while (!quit_) {
        bool seek = false;
        double target = 0;
        {
            std::lock_guard lock(mutex_);
            if (serial_ != serial) {
                serial = serial_;
                target = seekTo_;
                seek = true;
            }
        }
        if (seek) {
            SeekStream(target);
            lastEnd = 0;
        }
        std::optional<DecodedFrame> frame;
        if (av_->Next()) frame = Convert();
        if (!frame) {
            // The end (or a stream that cannot go on): wait for a seek or the end of the player.
            std::unique_lock lock(mutex_);
            if (serial_ == serial) {
                ended_ = true;
                streamEnd_ = lastEnd;
            }
            changed_.notify_all();
            changed_.wait(lock, [&] { return quit_ || serial_ != serial; });
            continue;
        }
        lastEnd = std::max(lastEnd, frame->pts + frameTime);
        Push(std::move(*frame), serial);
    }
}

bool VideoDecoder::Push(DecodedFrame frame, uint64_t serial) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return quit_ || serial_ != serial || queue_.size() < kQueueFrames; });
    if (quit_ || serial_ != serial) return false;
    queue_.push_back(std::move(frame));
    lock.unlock();
    changed_.notify_all();
    return true;
}

VideoDecoder::OpenState VideoDecoder::State(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [&] { return state_ != OpenState::Opening; });
    return state_;
}

void VideoDecoder::Seek(double seconds) {
    {
        std::lock_guard lock(mutex_);
        ++serial_;
        seekTo_ = seconds;
        queue_.clear();
        ended_ = false;
        streamEnd_ = 0;
        needFirst_ = true;
    }
    changed_.notify_all();
}

VideoDecoder::Pull VideoDecoder::Take(double seconds, bool wait) {
    Pull out;
    std::unique_lock lock(mutex_);
    for (;;) {
        bool took = false;
        while (!queue_.empty() && (needFirst_ || queue_.front().pts <= seconds + kTimeEpsilon)) {
            out.frame = std::move(queue_.front());
            queue_.pop_front();
            needFirst_ = false;
            took = true;
        }
        if (took) changed_.notify_all();  // room for the worker
        if (!queue_.empty() || ended_ || state_ != OpenState::Ready || !wait) break;
        changed_.wait(lock);
    }
    out.ended = ended_ && queue_.empty();
    out.streamEnd = streamEnd_;
    return out;
}

}  // namespace engine
