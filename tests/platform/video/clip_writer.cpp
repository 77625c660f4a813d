/*
 * Encodes short synthetic clips with libavcodec and libavformat, and checks decoded pictures
 * against the colours that were painted. WriteClip hands the work to a Writer, which opens the
 * container and encoders, writes the header, then paints and encodes picture by picture with
 * enough audio alongside to keep pace. Both encoders are drained before the trailer is written.
 * Errors travel as strings, an empty one meaning success, and the first failure ends the write.
 * QuadrantColour serves the painting and the checking side alike, so the two cannot disagree about
 * what a frame should look like.
 */
#include "clip_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace video_test {
namespace {

// Colours well inside the video range, so encoding them loses little.
constexpr std::array<Rgb, 4> kPalette = {
    {{220, 40, 40}, {40, 200, 60}, {50, 60, 220}, {235, 235, 235}}};

// The Opus encoder accepts only a few rates, 48000 among them, and AAC takes it too, so one rate
// serves both.
constexpr int kSampleRate = 48000;

// What lossy coding of flat colours may change; a misplaced row or quadrant is off by far more.
constexpr int kTolerance = 24;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// BT.601 in the video range, what the decoder assumes for streams that do not say.
std::array<uint8_t, 3> ToYuv(Rgb c) {
    const double r = c[0], g = c[1], b = c[2];
    auto clamp = [](double v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    // Red (220, 40, 40) becomes (97, 101, 207). The weights in each chroma row add up to zero, so
    // a grey gives exactly 128 for both; (235, 235, 235) becomes (218, 128, 128).
    return {clamp(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255),
            clamp(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255),
            clamp(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255)};
}

// Encoders tuned for a handful of tiny frames: fast, close to lossless, one thread.
void Tune(AVCodecContext* ctx, const ClipSpec& spec) {
    // These options belong to the particular encoder and are read when it is opened, so Tune has
    // to run before Open. The `rfind(..., 0) == 0` below is a prefix test, which covers both
    // "libvpx" and "libvpx-vp9".
    void* priv = ctx->priv_data;
    ctx->thread_count = 1;
    if (spec.codec == "libx264") {
        av_opt_set(priv, "preset", "veryfast", 0);
        av_opt_set(priv, "crf", "12", 0);
    } else if (spec.codec.rfind("libvpx", 0) == 0) {
        ctx->bit_rate = 0;  // constant quality
        av_opt_set(priv, "deadline", "realtime", 0);
        av_opt_set(priv, "cpu-used", "8", 0);
        av_opt_set(priv, "crf", "12", 0);
    }
    if (!spec.profile.empty()) av_opt_set(priv, "profile", spec.profile.c_str(), 0);
}

// Holds all FFmpeg objects for one clip. Write allocates them and only the destructor frees them,
// so its early returns need no cleanup, and a Writer serves for a single Write.
class Writer {
  public:
    // Members not reached before a failure are still null, which the FFmpeg free functions accept.
    // The file has to be closed before the format context goes, because `pb` is stored there and
    // freeing the context does not close it.
    ~Writer() {
        av_frame_free(&picture_);
        av_frame_free(&sound_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        if (out_ && out_->pb && !(out_->oformat->flags & AVFMT_NOFILE)) avio_closep(&out_->pb);
        avformat_free_context(out_);
    }

    std::string Write(const std::filesystem::path& file, const ClipSpec& spec) {
        int r = avformat_alloc_output_context2(&out_, nullptr, nullptr, file.c_str());
        if (r < 0 || !out_) return "no container for " + file.string();
        // One packet is reused for all output of both encoders. The streams must exist with their
        // codec parameters filled in before the header is written, hence both Open calls come
        // first.
        packet_ = av_packet_alloc();
        if (std::string e = OpenVideo(spec); !e.empty()) return e;
        if (!spec.audioCodec.empty())
            if (std::string e = OpenAudio(spec); !e.empty()) return e;
        if ((r = avio_open(&out_->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) return AvError(r);
        if ((r = avformat_write_header(out_, nullptr)) < 0) return AvError(r);

        // Counts audio samples sent so far. The loop below cross-multiplies to avoid a rounded
        // division: at 15 fps the first picture lasts 3200 samples, so with 1024-sample frames
        // four are sent (4096), and the second picture, ending at 6400, needs three more.
        int64_t samples = 0;
        for (int i = 0; i < spec.frames; ++i) {
            // The encoder may still hold a reference to the last picture's buffer; this makes a
            // copy in that case, so painting does not change a picture already queued.
            if ((r = av_frame_make_writable(picture_)) < 0) return AvError(r);
            Paint(i);
            picture_->pts = i;
            if (std::string e = Send(video_, videoStream_, picture_); !e.empty()) return e;
            // Audio up to the end of this frame, so the muxer interleaves the two.
            while (audio_ && samples * spec.fps < int64_t(i + 1) * kSampleRate) {
                if ((r = av_frame_make_writable(sound_)) < 0) return AvError(r);
                Tone(samples);
                sound_->pts = samples;
                samples += sound_->nb_samples;
                if (std::string e = Send(audio_, audioStream_, sound_); !e.empty()) return e;
            }
        }
        // Encoders may hold back pictures, for instance to reorder them. Sending null brings these
        // out, and it must happen before the trailer closes the file.
        if (std::string e = Send(video_, videoStream_, nullptr); !e.empty()) return e;
        if (audio_)
            if (std::string e = Send(audio_, audioStream_, nullptr); !e.empty()) return e;
        if ((r = av_write_trailer(out_)) < 0) return AvError(r);
        return "";
    }

  private:
    std::string OpenVideo(const ClipSpec& spec) {
        const AVCodec* codec = avcodec_find_encoder_by_name(spec.codec.c_str());
        if (!codec) return "no encoder " + spec.codec;
        video_ = avcodec_alloc_context3(codec);
        video_->width = spec.width;
        video_->height = spec.height;
        video_->pix_fmt = av_get_pix_fmt(spec.pixelFormat.c_str());
        video_->time_base = {1, spec.fps};
        video_->framerate = {spec.fps, 1};
        // An interval as long as the clip, so the interval itself never calls for a second key
        // frame.
        video_->gop_size = spec.frames;
        Tune(video_, spec);
        videoStream_ = avformat_new_stream(out_, nullptr);
        videoStream_->time_base = video_->time_base;
        videoStream_->avg_frame_rate = video_->framerate;  // stored as the frame duration
        picture_ = av_frame_alloc();
        picture_->format = video_->pix_fmt;
        picture_->width = spec.width;
        picture_->height = spec.height;
        return Open(video_, videoStream_, picture_, spec.codec);
    }

    std::string OpenAudio(const ClipSpec& spec) {
        const AVCodec* codec = avcodec_find_encoder_by_name(spec.audioCodec.c_str());
        if (!codec) return "no encoder " + spec.audioCodec;
        audio_ = avcodec_alloc_context3(codec);
        // Takes the encoder's first listed format, or planar float if it lists none. Tone writes
        // 16-bit integers for S16 and floats for anything else, so other formats would need a
        // branch there.
        audio_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        audio_->sample_rate = kSampleRate;
        av_channel_layout_default(&audio_->ch_layout, 1);
        audio_->bit_rate = 64000;
        audio_->time_base = {1, kSampleRate};
        audioStream_ = avformat_new_stream(out_, nullptr);
        audioStream_->time_base = audio_->time_base;
        sound_ = av_frame_alloc();
        sound_->format = audio_->sample_fmt;
        sound_->sample_rate = kSampleRate;
        av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
        return Open(audio_, audioStream_, sound_, spec.audioCodec);
    }

    std::string Open(AVCodecContext* ctx, AVStream* stream, AVFrame* frame,
                     const std::string& name) {
        // Has to be set before opening: the codec headers then go into the context's extradata,
        // which avcodec_parameters_from_context copies to the stream for the container to store.
        if (out_->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2(ctx, ctx->codec, nullptr);
        if (r < 0) return name + ": " + AvError(r);
        if ((r = avcodec_parameters_from_context(stream->codecpar, ctx)) < 0) return AvError(r);
        // The encoder's frame size is known only once it is open, and av_frame_get_buffer needs
        // the sample count to size the audio buffer.
        if (ctx->codec_type == AVMEDIA_TYPE_AUDIO) frame->nb_samples = ctx->frame_size;
        if ((r = av_frame_get_buffer(frame, 0)) < 0) return AvError(r);
        return "";
    }

    // Fills the three planes, one byte per sample, so the pixel format must be planar 8-bit YUV.
    // Chroma positions are shifted back to full-size pixels before choosing the quadrant: in a 64
    // wide 4:2:0 picture, chroma x = 16 stands for pixel 32 and is the first in the right half.
    // Rows are found through linesize, which may exceed the width.
    void Paint(int index) {
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(video_->pix_fmt);
        const int w = video_->width, h = video_->height;
        for (int plane = 0; plane < 3; ++plane) {
            const int sx = plane ? desc->log2_chroma_w : 0;
            const int sy = plane ? desc->log2_chroma_h : 0;
            for (int y = 0; y < AV_CEIL_RSHIFT(h, sy); ++y) {
                uint8_t* row = picture_->data[plane] + y * picture_->linesize[plane];
                for (int x = 0; x < AV_CEIL_RSHIFT(w, sx); ++x) {
                    const int quadrant =
                        ((x << sx) >= w / 2 ? 1 : 0) + ((y << sy) >= h / 2 ? 2 : 0);
                    row[x] = ToYuv(QuadrantColour(index, quadrant))[plane];
                }
            }
        }
    }

    // The phase comes from the sample's position in the whole clip, not in this frame, so the 440
    // Hz tone runs on without clicks between frames.
    void Tone(int64_t first) {
        for (int i = 0; i < sound_->nb_samples; ++i) {
            const double v =
                0.3 * std::sin(2 * std::numbers::pi * 440.0 * double(first + i) / kSampleRate);
            if (audio_->sample_fmt == AV_SAMPLE_FMT_S16)
                reinterpret_cast<int16_t*>(sound_->data[0])[i] = static_cast<int16_t>(v * 32767);
            else  // one channel: planar and packed float are laid out alike
                reinterpret_cast<float*>(sound_->data[0])[i] = static_cast<float>(v);
        }
    }

    // Encodes `frame` (nullptr flushes) and writes every packet that comes out.
    std::string Send(AVCodecContext* ctx, AVStream* stream, AVFrame* frame) {
        int r = avcodec_send_frame(ctx, frame);
        if (r < 0) return "encoding: " + AvError(r);
        for (;;) {
            // Reading until the encoder wants more input (EAGAIN) or is drained (EOF) also ensures
            // that it accepts the next frame.
            r = avcodec_receive_packet(ctx, packet_);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return "";
            if (r < 0) return "encoding: " + AvError(r);
            // Not every encoder says how long a frame lasts; without it muxers drop the last
            // frame's length from the file's.
            if (ctx->codec_type == AVMEDIA_TYPE_VIDEO && packet_->duration == 0)
                packet_->duration = 1;
            // The muxer may have replaced the stream's time base when the header was written. With
            // 1/1000, picture 3 at 15 fps moves from 3 to 200. The duration set above is in
            // encoder ticks and so must be there before this.
            av_packet_rescale_ts(packet_, ctx->time_base, stream->time_base);
            packet_->stream_index = stream->index;
            // Takes over the packet's data and leaves `packet_` blank, ready for the next receive.
            r = av_interleaved_write_frame(out_, packet_);
            if (r < 0) return "writing: " + AvError(r);
        }
    }

    AVFormatContext* out_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    // The streams belong to `out_` and are freed with it, so the destructor does not touch them.
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVFrame* sound_ = nullptr;
    AVPacket* packet_ = nullptr;
};

}  // namespace

std::string WriteClip(const std::filesystem::path& file, const ClipSpec& spec) {
    // Encoders report their settings at the info level; only failures matter here.
    if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    // Being local, it closes the file on return, so a caller can read the complete clip straight
    // away.
    Writer writer;
    return writer.Write(file, spec);
}

Rgb QuadrantColour(int frame, int quadrant) {
    // Quadrant 3 of frame 2 gives 5 % 4 = 1, the green. The pattern repeats every four frames, so
    // frames 0 and 4 look alike. The frame must not be negative, as the remainder would be too.
    return kPalette[(quadrant + frame) % 4];
}

std::string PictureMismatch(const engine::Image& image, int frame) {
    const int w = image.width, h = image.height;
    if (image.rgba.size() != size_t(w) * h * 4) return "the pixels do not fill the image";
    // Centres of the two halves, also for odd sizes: 64x48 gives x = 16 and 48, y = 12 and 36.
    // Centres lie away from the blurred quadrant edges, while the corners show rows that are
    // shifted or cut short.
    const int left = w / 4, right = w / 2 + (w - w / 2) / 2;
    const int top = h / 4, bottom = h / 2 + (h - h / 2) / 2;
    const struct {
        int x, y, quadrant;
    } points[] = {{left, top, 0}, {right, top, 1}, {left, bottom, 2}, {right, bottom, 3},
                  {0, 0, 0},      {w - 1, 0, 1},   {0, h - 1, 2},     {w - 1, h - 1, 3}};
    for (const auto& pt : points) {
        const Rgb want = QuadrantColour(frame, pt.quadrant);
        const uint8_t* got = &image.rgba[(size_t(pt.y) * w + pt.x) * 4];
        // Alpha must be exactly opaque; the tolerance is for the colours only.
        bool close = got[3] == 255;
        for (int ch = 0; ch < 3; ++ch) close = close && std::abs(got[ch] - want[ch]) <= kTolerance;
        if (close) continue;
        std::ostringstream os;
        os << "frame " << frame << " pixel (" << pt.x << "," << pt.y << ") is " << int(got[0])
           << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << ", not "
           << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
        return os.str();
    }
    return "";
}

}  // namespace video_test
