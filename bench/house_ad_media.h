/*
 * Synthesises pictures and videos from a seed, so no asset files are needed. One painter serves
 * both kinds: a still is a single RGBA painting at phase 0, while a video repaints an RGB buffer
 * for each frame with a growing phase, converts it to YUV and passes it to the encoder, with sound
 * interleaved as it goes. The random state is a local variable handed down by reference, so equal
 * arguments repaint the same picture. Stills come back in memory for the caller to encode; the
 * file writers report failure through their return value.
 */
#pragma once
// Creatives of the sizes a store campaign ships, made at run time: full-screen pictures with the
// grain and soft shapes of a photograph (so PNG and JPEG decode as slowly as real ones do), and
// H.264 videos with an AAC sound track whose every frame moves.
#include <stb_image_write.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace house_media {

// Linear congruential step that relies on unsigned wrap-around modulo 2^32. The low bits of such a
// generator repeat after short cycles, so eight are dropped and results lie in 0..16777215.
inline uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

inline uint8_t Clamp8(float v) {
    // Clamping comes before the narrowing cast, since a value such as 258 would otherwise wrap to
    // 2.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}

// A diagonal colour gradient, six soft discs, and a fixed per-pixel grain; `phase` (0..1) moves
// the discs, so consecutive video frames differ everywhere they pass.
inline void Paint(uint8_t* rgb, int stride, int channels, int w, int h, uint32_t seed,
                  float phase) {
    // The multiplication spreads neighbouring seeds far apart. The draws below share this state,
    // so adding or reordering one changes every later value.
    uint32_t r = seed * 2654435761u + 1;
    const float hueA = float(NextRandom(r) % 360), hueB = hueA + 140.f;
    // Stays within 18..238, and the cosine lets hues above 360 wrap by themselves.
    auto colour = [](float hue, float t, int c) {
        return 128.f + 110.f * std::cos((hue / 180.f + t + c * 0.66f) * std::numbers::pi_v<float>);
    };
    struct Disc {
        float x, y, radius, dx, dy;
        uint8_t c[3];
    } discs[6];
    for (Disc& d : discs) {
        d.x = float(NextRandom(r) % w);
        d.y = float(NextRandom(r) % h);
        // Between 0.08 and 0.278 of the shorter side.
        d.radius = float(std::min(w, h)) * (0.08f + float(NextRandom(r) % 100) / 500.f);
        // Travel over a whole phase, from -2 to 1.99 widths. The cast to int must precede the
        // subtraction, or draws below 200 would wrap as unsigned.
        d.dx = float(int(NextRandom(r) % 400) - 200) / 100.f * float(w);
        d.dy = float(int(NextRandom(r) % 400) - 200) / 100.f * float(h);
        for (uint8_t& c : d.c) c = static_cast<uint8_t>(NextRandom(r));
    }
    struct Centre {
        float x, y;
    } centres[6];
    // fmod keeps the sign of its dividend, so four extra widths keep it positive against a travel
    // of up to -2 widths. With w 720, x 100, dx -1440 and phase 0.25, 100 - 360 + 2880 = 2620,
    // which wraps to 460.
    for (int i = 0; i < 6; ++i)
        centres[i] = {std::fmod(discs[i].x + discs[i].dx * phase + 4.f * w, float(w)),
                      std::fmod(discs[i].y + discs[i].dy * phase + 4.f * h, float(h))};
    // The gradient, by position along the diagonal.
    constexpr int kSteps = 1024;
    // Computed once per call so that the pixel loop needs no cosine.
    std::vector<std::array<float, 3>> ramp(kSteps);
    for (int i = 0; i < kSteps; ++i)
        for (int c = 0; c < 3; ++c)
            ramp[i][c] = colour(c == 0 ? hueA : hueB, 0.5f * float(i) / (kSteps - 1), c);
    // Restarts from the seed on each call and is drawn once per pixel whatever the discs do, so
    // the grain stands still between video frames.
    uint32_t grain = seed;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = rgb + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            // Each term is at most 1022 because x < w and y < h, so the index stays inside the
            // ramp. The centre of 1080x1920 gives (511 + 511) / 2 = 511.
            const int step = (x * (kSteps - 1) / w + y * (kSteps - 1) / h) / 2;
            float px[3] = {ramp[step][0], ramp[step][1], ramp[step][2]};
            for (int i = 0; i < 6; ++i) {
                const Disc& d = discs[i];
                const float ex = float(x) - centres[i].x, ey = float(y) - centres[i].y;
                const float dist2 = (ex * ex + ey * ey) / (d.radius * d.radius);
                if (dist2 >= 1.f) continue;
                // Opacity falls from 1 at the centre to 0 at the rim, so no edge shows; at half
                // the radius it is 0.75. Later discs blend over earlier ones.
                const float a = 1.f - dist2;
                for (int c = 0; c < 3; ++c) px[c] = px[c] * (1.f - a) + d.c[c] * a;
            }
            const float noise = float(NextRandom(grain) % 13) - 6.f;
            uint8_t* p = row + static_cast<size_t>(x) * channels;
            for (int c = 0; c < 3; ++c) p[c] = Clamp8(px[c] + noise);
            if (channels == 4) p[3] = 255;
        }
    }
}

inline engine::Image Still(int w, int h, uint32_t seed) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    Paint(image.rgba.data(), w * 4, 4, w, h, seed, 0.f);
    return image;
}

inline bool WriteJpeg(const std::filesystem::path& file, const engine::Image& image, int quality) {
    return stbi_write_jpg(file.c_str(), image.width, image.height, 4, image.rgba.data(), quality) !=
           0;
}

inline std::string AvText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// An MP4 of `seconds` at `fps`: H.264 (yuv420p, CRF 23, as a campaign would encode it) and a
// stereo AAC tone at 48 kHz. Returns an empty string or what went wrong.
inline std::string WriteVideo(const std::filesystem::path& file, int w, int h, int fps, int seconds,
                              uint32_t seed) {
    constexpr int kRate = 48000;
    av_log_set_level(AV_LOG_ERROR);  // the encoders' settings and statistics are noise here
    AVFormatContext* out = nullptr;
    AVCodecContext *video = nullptr, *audio = nullptr;
    AVFrame *picture = nullptr, *sound = nullptr;
    AVPacket* packet = av_packet_alloc();
    std::string error;
    // Shared by success and failure: the free calls accept null, so it may run at any stage. The
    // file is closed before the context that holds its handle is freed.
    auto cleanup = [&] {
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (out && out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
        return error;
    };
    auto fail = [&](const std::string& what, int code) {
        error = what + ": " + AvText(code);
        return cleanup();
    };
    int r = avformat_alloc_output_context2(&out, nullptr, "mp4", file.c_str());
    if (r < 0) return fail("container", r);
    // Looked up by name because the preset and crf options below belong to libx264.
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!h264 || !aac) {
        error = "no libx264 or AAC encoder in this FFmpeg";
        return cleanup();
    }
    video = avcodec_alloc_context3(h264);
    video->width = w;
    video->height = h;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = {1, fps};
    video->framerate = {fps, 1};
    video->gop_size = fps * 2;
    av_opt_set(video->priv_data, "preset", "veryfast", 0);
    av_opt_set(video->priv_data, "crf", "23", 0);
    audio = avcodec_alloc_context3(aac);
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = kRate;
    av_channel_layout_default(&audio->ch_layout, 2);
    audio->bit_rate = 128000;
    audio->time_base = {1, kRate};
    AVStream* vs = avformat_new_stream(out, nullptr);
    AVStream* as = avformat_new_stream(out, nullptr);
    for (AVCodecContext* c : {video, audio}) {
        // MP4 keeps codec headers in the container rather than in the stream, and the encoder must
        // know this before it is opened.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((r = avcodec_open2(c, c->codec, nullptr)) < 0) return fail("encoder", r);
    }
    vs->time_base = video->time_base;
    vs->avg_frame_rate = video->framerate;
    as->time_base = audio->time_base;
    avcodec_parameters_from_context(vs->codecpar, video);
    avcodec_parameters_from_context(as->codecpar, audio);
    picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = w;
    picture->height = h;
    sound = av_frame_alloc();
    sound->format = audio->sample_fmt;
    sound->sample_rate = kRate;
    // Known only once the encoder is open; AAC takes blocks of exactly this many samples.
    sound->nb_samples = audio->frame_size;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if ((r = av_frame_get_buffer(picture, 0)) < 0 || (r = av_frame_get_buffer(sound, 0)) < 0)
        return fail("frame", r);
    if ((r = avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) return fail("open", r);
    if ((r = avformat_write_header(out, nullptr)) < 0) return fail("header", r);

    // Feeds one frame, or null to flush, and writes every packet that is ready. Needing more input
    // and being drained both count as success. Timestamps are rescaled to the stream's time base,
    // read here because writing the header may have changed it.
    auto send = [&](AVCodecContext* c, AVStream* s, AVFrame* f) {
        int e = avcodec_send_frame(c, f);
        while (e >= 0) {
            e = avcodec_receive_packet(c, packet);
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return 0;
            if (e < 0) break;
            if (c == video && packet->duration == 0) packet->duration = 1;
            av_packet_rescale_ts(packet, c->time_base, s->time_base);
            packet->stream_index = s->index;
            e = av_interleaved_write_frame(out, packet);
        }
        return e;
    };
    // The picture is painted in RGB and converted by hand (BT.601, video range).
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    int64_t samples = 0;
    const int frames = fps * seconds;
    for (int i = 0; i < frames; ++i) {
        Paint(rgb.data(), w * 3, 3, w, h, seed, float(i) / float(frames));
        // The encoder may still hold a reference to the previous picture, so painting without this
        // could alter frames waiting to be encoded.
        if ((r = av_frame_make_writable(picture)) < 0) return fail("frame", r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
                picture->data[0][y * picture->linesize[0] + x] =
                    Clamp8(16.f + (65.481f * p[0] + 128.553f * p[1] + 24.966f * p[2]) / 255.f);
                // Chroma has half the resolution each way and is sampled from the top-left pixel
                // of each 2x2 block.
                if (x % 2 == 0 && y % 2 == 0) {
                    picture->data[1][y / 2 * picture->linesize[1] + x / 2] =
                        Clamp8(128.f + (-37.797f * p[0] - 74.203f * p[1] + 112.f * p[2]) / 255.f);
                    picture->data[2][y / 2 * picture->linesize[2] + x / 2] =
                        Clamp8(128.f + (112.f * p[0] - 93.786f * p[1] - 18.214f * p[2]) / 255.f);
                }
            }
        picture->pts = i;
        if ((r = send(video, vs, picture)) < 0) return fail("video", r);
        // Adds sound until it reaches the end of picture i, multiplying rather than dividing to
        // avoid rounding. At 30 fps with 1024-sample blocks, the first picture brings two blocks:
        // 1024 * 30 is below 48000, 2048 * 30 is not.
        while (samples * fps < int64_t(i + 1) * kRate) {
            if ((r = av_frame_make_writable(sound)) < 0) return fail("sound", r);
            for (int ch = 0; ch < 2; ++ch) {
                auto* s = reinterpret_cast<float*>(sound->data[ch]);
                for (int k = 0; k < sound->nb_samples; ++k)
                    s[k] = 0.25f * std::sin(2.f * std::numbers::pi_v<float> * (330.f + 110.f * ch) *
                                            float(samples + k) / kRate);
            }
            sound->pts = samples;
            samples += sound->nb_samples;
            if ((r = send(audio, as, sound)) < 0) return fail("audio", r);
        }
    }
    // Both encoders may hold back frames, so they are drained before the trailer completes the
    // file.
    if ((r = send(video, vs, nullptr)) < 0 || (r = send(audio, as, nullptr)) < 0)
        return fail("flush", r);
    if ((r = av_write_trailer(out)) < 0) return fail("trailer", r);
    return cleanup();
}

}  // namespace house_media
