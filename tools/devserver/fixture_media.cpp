// fixture-media FIXTURE_DIR [FONT.ttf]
//
// Draws the creative files that FIXTURE_DIR/crosspromo.json links to, into FIXTURE_DIR/ads:
// icons and interstitials as PNG or JPEG by extension, videos as short MP4 clips. Each promoted
// game gets its own colours, motif and title, so a house ad on screen shows which one it is.
// Run it again after editing the catalogue; existing files are overwritten.

#include <stb_image_write.h>
#include <stb_truetype.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Channels run from 0 to 1. Values outside that range are tolerated until Image::Blend clamps
// them.
struct Color {
    float r, g, b;
};

// Linear per channel: t = 0 gives a and t = 1 gives b. t is not clamped, so the caller keeps it in
// range.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// HSV to RGB. The hue is a fraction of a full turn and must not be negative; whole turns drop out
// in fmod, so callers can add offsets without wrapping. Hue 0.5, saturation 0.7, value 1 gives h =
// 3, c = x = 0.7 and m = 0.3, so case 3 yields (0.3, 1, 1).
Color FromHue(float hue, float saturation, float value) {
    const float h = std::fmod(hue, 1.0f) * 6.0f;
    const float c = value * saturation;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = value - c;
    Color out{0, 0, 0};
    switch (static_cast<int>(h)) {
        case 0:
            out = {c, x, 0};
            break;
        case 1:
            out = {x, c, 0};
            break;
        case 2:
            out = {0, c, x};
            break;
        case 3:
            out = {0, x, c};
            break;
        case 4:
            out = {x, 0, c};
            break;
        default:
            out = {c, 0, x};
            break;
    }
    return {out.r + m, out.g + m, out.b + m};
}

// RGB, 8 bits per channel, rows from the top down without padding. The image writers and the video
// scaler rely on this when they pass w * 3 as the row length.
struct Image {
    int w, h;
    std::vector<uint8_t> rgb;

    // The pixels start out black. The cast makes the multiplication run in size_t instead of int.
    Image(int width, int height) : w(width), h(height), rgb(size_t(width) * height * 3) {}

    // Pixels outside the image are ignored, so the drawing code can let shapes and text hang over
    // an edge without clipping them itself.
    void Blend(int x, int y, Color c, float alpha) {
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
        alpha = std::min(alpha, 1.0f);
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        const float src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            // Weighted mix of the old pixel and the new colour. Black at alpha 0.5 over 255 gives
            // 0.5, and 0.5 * 255 + 0.5 is stored as 128; the added half rounds where the cast
            // would cut off.
            const float v = p[i] / 255.0f * (1 - alpha) + src[i] * alpha;
            p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
};

// Colours and motif of one promoted game, derived from its id so reruns draw the same.
struct Theme {
    Color top, bottom, accent;
    int motif;
    std::string title;

    explicit Theme(int id, std::string name) : title(std::move(name)) {
        // Steps by the golden ratio's fraction, which keeps neighbouring ids far apart on the
        // colour circle: id 1 gives about 0.618, id 2 about 0.236, id 3 about 0.854.
        const float hue = std::fmod(id * 0.618034f, 1.0f);
        top = FromHue(hue, 0.55f, 0.95f);
        bottom = FromHue(hue + 0.08f, 0.8f, 0.35f);
        // Half a turn from the top colour, so the motif stands out against the background.
        accent = FromHue(hue + 0.5f, 0.7f, 1.0f);
        // Selects the case in Motif; 3 lands in its default branch, the rings.
        motif = id % 4;
    }
};

class Font {
  public:
    // stbtt_InitFont does not copy the font: info_ keeps pointing into data_. The buffer must
    // therefore stay unchanged while the font is in use, and a Font should not be copied or moved
    // after loading.
    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data_.assign(std::istreambuf_iterator<char>(in), {});
        return stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(data_.data()), 0) != 0;
    }

    // Draws `text` centred on (cx, cy), shrunk until it fits `maxWidth`.
    void DrawCentred(Image& image, const std::string& text, float cx, float cy, float pixels,
                     float maxWidth, Color color) const {
        // Width grows linearly with the scale, so one correction is enough: a text 200 wide with
        // maxWidth 150 has its scale multiplied by 0.75. Text that already fits is not enlarged.
        float scale = stbtt_ScaleForPixelHeight(&info_, pixels);
        const float width = Width(text, scale);
        if (width > maxWidth) scale *= maxWidth / width;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        float x = cx - Width(text, scale) / 2;
        // descent is negative in stb_truetype. With ascent 800, descent -200 and scale 0.1 the
        // baseline lies at cy + 30, so the line reaches from cy - 50 to cy + 50.
        const float baseline = cy + (ascent + descent) * scale / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            // Each byte is taken as one code point. The cast keeps bytes from 0x80 up from turning
            // negative where char is signed.
            const int cp = static_cast<unsigned char>(text[i]);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info_, cp, &advance, &bearing);
            int x0, y0, x1, y1;
            // The box is relative to the pen position on the baseline with y pointing down, so y0
            // is negative for most letters.
            stbtt_GetCodepointBitmapBox(&info_, cp, scale, scale, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is drawn, and only the advance below moves the
            // pen.
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(size_t(gw) * gh);
                stbtt_MakeCodepointBitmap(&info_, glyph.data(), gw, gh, gw, scale, scale, cp);
                for (int gy = 0; gy < gh; ++gy)
                    for (int gx = 0; gx < gw; ++gx) {
                        const float a = glyph[size_t(gy) * gw + gx] / 255.0f;
                        const int px = int(std::lround(x)) + x0 + gx;
                        const int py = int(std::lround(baseline)) + y0 + gy;
                        // The shadow is offset right and down, to a pixel this scan reaches later,
                        // so the glyph's own colour is painted over it there.
                        image.Blend(px + 2, py + 2, {0, 0, 0}, a * 0.5f);  // drop shadow
                        image.Blend(px, py, color, a);
                    }
            }
            x += advance * scale;
            // Kerning depends on the pair of characters, so the last one has no adjustment.
            if (i + 1 < text.size())
                x += scale * stbtt_GetCodepointKernAdvance(&info_, cp,
                                                           static_cast<unsigned char>(text[i + 1]));
        }
    }

  private:
    float Width(const std::string& text, float scale) const {
        float width = 0;
        for (const char c : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info_, static_cast<unsigned char>(c), &advance, &bearing);
            width += advance * scale;
        }
        return width;
    }

    // Backs info_, which holds a pointer into this buffer.
    std::string data_;
    stbtt_fontinfo info_{};
};

void Background(Image& image, const Theme& theme) {
    for (int y = 0; y < image.h; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; the image needs at least
        // two rows for that.
        const Color row = Mix(theme.top, theme.bottom, float(y) / float(image.h - 1));
        for (int x = 0; x < image.w; ++x) image.Blend(x, y, row, 1.0f);
    }
}

// The game's motif around (cx, cy), radius r, moved by phase (0..1) in videos.
void Motif(Image& image, const Theme& theme, float cx, float cy, float r, float phase) {
    // A phase of 1 is a full turn. Only the diamond and the stripes use the rotated coordinates;
    // the rings take the phase directly, and the disc looks the same at any phase.
    const float turn = phase * 6.2831853f;
    for (int y = int(cy - r * 1.5f); y <= int(cy + r * 1.5f); ++y)
        for (int x = int(cx - r * 1.5f); x <= int(cx + r * 1.5f); ++x) {
            // Distances are in units of the radius, so the shapes below are written for a radius
            // of 1 whatever the size on screen.
            const float dx = (x - cx) / r, dy = (y - cy) / r;
            const float rx = dx * std::cos(turn) - dy * std::sin(turn);
            const float ry = dx * std::sin(turn) + dy * std::cos(turn);
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = 0;
            switch (theme.motif) {
                case 0:
                    a = d < 1 ? 1 : 0;
                    break;  // disc
                case 1:
                    a = std::fabs(rx) + std::fabs(ry) < 1 ? 1 : 0;
                    break;  // diamond
                case 2:
                    // Bands a quarter of the radius apart, half of each filled: |ry| from 0 to
                    // 0.125 is painted and from 0.125 to 0.25 left open.
                    a = d < 1 && std::fmod(std::fabs(ry) * 4, 1) < 0.5f;
                    break;  // stripes
                default:
                    // Three rings across the radius. As the phase grows, a given value of the sum
                    // is reached at a smaller d, so the rings move inwards.
                    a = d < 1 && std::fmod(d * 3 + phase, 1) < 0.5f;
                    break;  // rings
            }
            if (a > 0) image.Blend(x, y, theme.accent, 0.9f * a);
        }
}

// The label is drawn after the plate, or the opaque fill would cover it. It is 60% of the button's
// height and is shrunk to 85% of its width if needed.
void Button(Image& image, const Font& font, float cx, float cy, float w, float h) {
    for (int y = int(cy - h / 2); y < int(cy + h / 2); ++y)
        for (int x = int(cx - w / 2); x < int(cx + w / 2); ++x)
            image.Blend(x, y, {0.15f, 0.75f, 0.3f}, 1.0f);
    font.DrawCentred(image, "PLAY NOW", cx, cy, h * 0.6f, w * 0.85f, {1, 1, 1});
}

Image DrawStill(const Theme& theme, const Font& font, int w, int h, bool icon) {
    Image image(w, h);
    Background(image, theme);
    // Motif, text and button are sized from the shorter edge, so they keep the same size in both
    // orientations; only their heights on the page differ.
    const float side = float(std::min(w, h));
    if (icon) {
        Motif(image, theme, w / 2.0f, h * 0.42f, side * 0.3f, 0.1f);
        font.DrawCentred(image, theme.title, w / 2.0f, h * 0.85f, side * 0.16f, w * 0.9f,
                         {1, 1, 1});
        return image;
    }
    // In 960 x 540 the button is centred at y = 486 and is 54 high, so it covers about 459 to 513
    // and stays inside the image.
    const bool portrait = h > w;
    Motif(image, theme, w / 2.0f, h * (portrait ? 0.38f : 0.4f), side * 0.25f, 0.1f);
    font.DrawCentred(image, theme.title, w / 2.0f, h * (portrait ? 0.68f : 0.75f), side * 0.14f,
                     w * 0.9f, {1, 1, 1});
    Button(image, font, w / 2.0f, h * (portrait ? 0.82f : 0.9f), side * 0.5f, side * 0.1f);
    return image;
}

// stb_image_write may call this several times for one image, so each chunk is appended to what is
// already there.
void WriteToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool WriteImage(const fs::path& file, const Image& image) {
    std::vector<uint8_t> bytes;
    const std::string ext = file.extension().string();
    int ok = 0;
    // The comparison is case-sensitive, and every other extension is written as JPEG; main lets
    // only .png, .jpg and .jpeg through.
    if (ext == ".png") {
        ok = stbi_write_png_to_func(&WriteToVector, &bytes, image.w, image.h, 3, image.rgb.data(),
                                    image.w * 3);
    } else {
        ok = stbi_write_jpg_to_func(&WriteToVector, &bytes, image.w, image.h, 3, image.rgb.data(),
                                    85);
    }
    if (!ok) return false;
    // Nothing is opened until the encoding has succeeded, so an encoder failure leaves an existing
    // file alone. A file that cannot be opened shows in the stream state returned below.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Sends one frame and then writes out the packets that are ready, which may be none or several
// because the encoder can hold frames back. A null frame tells the encoder that no more will come
// and drains what it still holds.
bool Encode(AVCodecContext* codec, AVFrame* frame, AVFormatContext* format, AVStream* stream) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    while (true) {
        const int r = avcodec_receive_packet(codec, packet);
        // EAGAIN means the encoder wants another frame and EOF that it is fully drained; both are
        // the normal end of this loop.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            ok = false;
            break;
        }
        // Timestamps leave the encoder in its own time base, while the muxer may have chosen
        // another for the stream. From 1/15 to 1/15360, for example, timestamp 1 becomes 1024.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be used for the next round.
        if (av_interleaved_write_frame(format, packet) < 0) ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

// A short H.264 clip (MPEG-4 part 2 when this FFmpeg has no H.264 encoder) of `frames` frames.
bool WriteVideo(const fs::path& file, int w, int h, int fps, int frames,
                const std::function<Image(int)>& draw) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = w;
    context->height = h;
    context->time_base = {1, fps};
    context->framerate = {fps, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // With the group size equal to the frame rate, a key frame comes at least once a second.
    context->gop_size = fps;
    context->thread_count = 1;  // one thread keeps reruns byte-identical
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps the codec's parameters in the file header instead of repeating them in the stream.
    // The encoder has to know this before avcodec_open2.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The preset and crf options are private to libx264, so the fallback encoder is steered by a
    // bit rate instead.
    if (std::string(codec->name) == "libx264") {
        av_opt_set(context->priv_data, "preset", "medium", 0);
        av_opt_set(context->priv_data, "crf", "30", 0);
    } else {
        context->bit_rate = 300000;
    }
    // The parameters are copied after opening, because the encoder produces its header data while
    // it opens.
    bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, context) >= 0;
    // A request only: avformat_write_header may replace it, which is why Encode reads the stream's
    // time base afresh for each packet.
    stream->time_base = context->time_base;
    format->flags |= AVFMT_FLAG_BITEXACT;
    // From here on each step runs only if the earlier ones succeeded, and a failure falls through
    // to the cleanup instead of returning early.
    ok = ok && avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(format, nullptr) >= 0;

    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = w;
    frame->height = h;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    // Source and target have the same size, so this only converts RGB to the planar YUV the
    // encoder takes.
    SwsContext* sws = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                     nullptr, nullptr, nullptr);
    for (int i = 0; ok && i < frames; ++i) {
        const Image image = draw(i);
        const uint8_t* src[1] = {image.rgb.data()};
        const int stride[1] = {w * 3};
        // The encoder may still hold a reference to the previous picture. This call gives the
        // frame a buffer of its own in that case, so that new pixels do not overwrite a picture
        // waiting to be encoded.
        ok = av_frame_make_writable(frame) >= 0;
        sws_scale(sws, src, stride, 0, h, frame->data, frame->linesize);
        // Counted in units of the codec's time base, 1/fps, so the frame number is the timestamp.
        frame->pts = i;
        ok = ok && Encode(context, frame, format, stream);
    }
    // The null frame drains the encoder; without it the frames it still holds back would be absent
    // from the clip.
    ok = ok && Encode(context, nullptr, format, stream);
    if (format->pb != nullptr) {
        ok = av_write_trailer(format) >= 0 && ok;
        avio_closep(&format->pb);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    // Also releases the stream, which belongs to the format context and has no free call of its
    // own.
    avformat_free_context(format);
    return ok;
}

Image DrawVideoFrame(const Theme& theme, const Font& font, int w, int h, int frame, int frames,
                     float phase) {
    Image image(w, h);
    Background(image, theme);
    // Runs from `phase` to just under phase + 1 over the clip, so the motif makes almost one full
    // turn.
    const float t = float(frame) / float(frames) + phase;
    // A ball bouncing off the frame's walls, this game's ricochet.
    const float bx = std::fabs(std::fmod(t * 2.6f, 2.0f) - 1.0f);
    // A triangle wave between 0 and 1. At t = 0 the fmod gives 0.3 and the result is 0.7; it falls
    // to 0 as the fmod reaches 1 and then climbs back. The two axes use different rates, so the
    // ball does not run up and down a single diagonal.
    const float by = std::fabs(std::fmod(t * 3.4f + 0.3f, 2.0f) - 1.0f);
    const float side = float(std::min(w, h));
    // The centre stays 0.12 of the shorter side away from each edge, and the radius is 0.1 of it,
    // so the ball turns just before touching. At 320 x 180 the centre moves between about 21.6 and
    // 298.4 horizontally, with a radius of 18.
    Motif(image, theme, side * 0.12f + bx * (w - side * 0.24f),
          side * 0.12f + by * (h - side * 0.24f), side * 0.1f, t);
    font.DrawCentred(image, theme.title, w / 2.0f, h / 2.0f, side * 0.2f, w * 0.9f, {1, 1, 1});
    return image;
}

}  // namespace

// Returns 2 for a missing argument, 1 when the font or catalogue cannot be used or a drawing
// failed, and 0 otherwise. Skipped links do not affect the result.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fixture-media FIXTURE_DIR [FONT.ttf]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    Font font;
    const std::string fontPath =
        argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!font.Load(fontPath)) {
        std::fprintf(stderr, "fixture-media: cannot load font %s\n", fontPath.c_str());
        return 1;
    }
    std::ifstream in(dir / "crosspromo.json");
    if (!in) {
        std::fprintf(stderr, "fixture-media: no crosspromo.json in %s\n", dir.c_str());
        return 1;
    }
    // With exceptions switched off, a syntax error gives a discarded value. The check for
    // "Projects" is also needed because operator[] on a const object requires the key to exist.
    const auto catalogue = nlohmann::json::parse(in, nullptr, false);
    if (catalogue.is_discarded() || !catalogue.contains("Projects")) {
        std::fprintf(stderr, "fixture-media: crosspromo.json is not a catalogue\n");
        return 1;
    }

    av_log_set_level(AV_LOG_ERROR);
    int failures = 0;
    for (const auto& project : catalogue["Projects"]) {
        const Theme theme(project.value("Id", 0), project.value("Name", std::string("?")));
        for (const auto& creative : project.value("Creatives", nlohmann::json::array())) {
            const std::string link = creative.value("FileLink", std::string{});
            // The empty test comes first because front() needs at least one character. Two dots
            // anywhere are enough to skip the link without a message, even inside a name such as
            // "a..b.png".
            if (link.empty() || link.find("..") != std::string::npos || link.front() == '/')
                continue;
            const fs::path file = dir / "ads" / link;
            fs::create_directories(file.parent_path());
            const std::string ext = file.extension().string();
            // The orientation comes from the link's text alone: the word may stand in a folder or
            // file name, in lower case.
            const bool portrait = link.find("portrait") != std::string::npos;
            bool ok = false;
            if (ext == ".mp4") {
                // Both edges are even, as H.264 with 4:2:0 colour needs, since each chroma sample
                // covers a block of 2 x 2 pixels.
                const int w = portrait ? 180 : 320, h = portrait ? 320 : 180;
                constexpr int kFps = 15, kFrames = 30;  // two seconds
                ok = WriteVideo(file, w, h, kFps, kFrames, [&](int i) {
                    // interstitial videos start elsewhere than plain ones
                    return DrawVideoFrame(theme, font, w, h, i, kFrames,
                                          creative.value("AdType", 0) == 7 ? 0.37f : 0.0f);
                });
            } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
                // Only ad type 1 is drawn as a square icon, whatever the link says about
                // orientation.
                const bool icon = creative.value("AdType", 0) == 1;
                const int w = icon ? 256 : (portrait ? 540 : 960);
                const int h = icon ? 256 : (portrait ? 960 : 540);
                ok = WriteImage(file, DrawStill(theme, font, w, h, icon));
            } else {
                std::fprintf(stderr, "fixture-media: no drawing for %s\n", link.c_str());
                continue;
            }
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
            // A failed drawing is counted and the loop goes on, so one run reports the result of
            // each file it tries.
            if (!ok) ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
