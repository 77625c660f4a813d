#include <set>

#include "clip_writer.h"
#include "video_fixture.h"

using namespace engine;
using namespace video_test;

namespace {

struct FormatCase {
    const char* name;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
    const char* file;  // the extension picks the container
    ClipSpec clip;
};

class VideoFormatTest : public VideoTest, public testing::WithParamInterface<FormatCase> {};

// Every frame reaches the texture in order, at the stream's size, with its rows where they
// belong; the end comes once, after the last frame.
TEST_P(VideoFormatTest, PlaysEveryFrameAtItsSize) {
    const FormatCase& c = GetParam();
    const ClipSpec& clip = c.clip;
    const std::filesystem::path file = dataDir() / c.file;
    ASSERT_EQ(WriteClip(file, clip), "");

    VideoPlayer* p = NewPlayer(file.string());
    Record& r = Watch(p);
    p->Play();
    Step();
    ASSERT_EQ(r.prepared, 1) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(p->width(), clip.width);
    EXPECT_EQ(p->height(), clip.height);
    EXPECT_DOUBLE_EQ(p->frameRate(), clip.fps);
    // WebM and Matroska keep times in milliseconds, and an audio track may run on by part of a
    // packet; a frame too many or too few is still far off.
    const double length = double(clip.frames) / clip.fps;
    EXPECT_NEAR(p->length(), length, 0.025);
    ASSERT_TRUE(p->targetTexture);
    const Image& texture = *p->targetTexture;
    EXPECT_EQ(texture.width, clip.width);
    EXPECT_EQ(texture.height, clip.height);

    std::set<long> shown;
    for (int step = 0; step < 600 && r.ended == 0; ++step) {
        if (p->frame() >= 0 && p->frame() < clip.frames) {
            ASSERT_EQ(PictureMismatch(texture, int(p->frame())), "");
            shown.insert(p->frame());
        } else {
            ADD_FAILURE() << "frame index " << p->frame();
        }
        Step();
    }
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(shown.size(), size_t(clip.frames));
    EXPECT_NEAR(p->time(), length, 0.002);
    Step(10);
    EXPECT_EQ(r.ended, 1);
    EXPECT_TRUE(r.errors.empty());
}

ClipSpec Spec(const char* codec, const char* profile, int width, int height, int frames = 4,
              const char* audio = "", const char* pixelFormat = "yuv420p") {
    ClipSpec s;
    s.codec = codec;
    s.profile = profile;
    s.width = width;
    s.height = height;
    s.frames = frames;
    s.audioCodec = audio;
    s.pixelFormat = pixelFormat;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Clips, VideoFormatTest,
    testing::Values(
        FormatCase{"H264BaselineWithAac", "baseline.mp4",
                   Spec("libx264", "baseline", 320, 180, 6, "aac")},
        FormatCase{"H264HighWithOpus", "high.mkv", Spec("libx264", "high", 320, 240, 8, "libopus")},
        FormatCase{"H264HighPortrait", "portrait.mp4", Spec("libx264", "high", 540, 960, 3, "aac")},
        // 4:4:4 lets H.264 have odd sizes.
        FormatCase{"H264High444OddSize", "odd444.mp4",
                   Spec("libx264", "high444", 17, 9, 4, "", "yuv444p")},
        // A row length that is not a multiple of the scaler's SIMD block.
        FormatCase{"Vp9Portrait", "portrait.webm", Spec("libvpx-vp9", "", 540, 960, 3)},
        FormatCase{"Vp9OddPortrait", "odd.webm", Spec("libvpx-vp9", "", 541, 963, 3, "libopus")},
        // Narrower than one of the scaler's blocks.
        FormatCase{"Vp9EightPixels", "eight.webm", Spec("libvpx-vp9", "", 8, 8, 4)},
        FormatCase{"Vp9Tiny", "tiny.webm", Spec("libvpx-vp9", "", 17, 9, 5)},
        FormatCase{"Vp9SingleFrame", "single.webm", Spec("libvpx-vp9", "", 64, 48, 1)},
        FormatCase{"H264SingleFrame", "single.mp4", Spec("libx264", "high", 64, 48, 1)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
