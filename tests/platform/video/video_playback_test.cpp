#include <time.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "clip_writer.h"
#include "video_fixture.h"

using namespace engine;
using namespace video_test;

namespace {

long DueFrame(double seconds) {
    return static_cast<long>(std::floor(seconds * kClipRate + 1e-9));
}

// Window runs hand results over whenever the worker is done; headless runs in the very frame.
class PrepareModeTest : public VideoTest, public testing::WithParamInterface<bool> {};

TEST_P(PrepareModeTest, PreparesOnTheMainThreadAndPlaysToTheEndOnce) {
    const bool headless = GetParam();
    Application::SetHeadless(headless);
    VideoPlayer* p = NewPlayer(Clip());
    Record& r = Watch(p);

    p->Prepare();
    EXPECT_FALSE(p->isPrepared());
    int frames = 0;
    while (r.prepared == 0 && r.errors.empty() && frames < 500) {
        Step();
        ++frames;
        if (!headless) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(r.prepared, 1);
    if (headless) {
        EXPECT_EQ(frames, 1);
    }
    EXPECT_TRUE(p->isPrepared());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_NEAR(p->length(), kClipLength, 1e-6);
    EXPECT_EQ(p->width(), kClipWidth);
    EXPECT_EQ(p->height(), kClipHeight);
    ASSERT_TRUE(p->targetTexture);
    EXPECT_EQ(p->targetTexture->width, kClipWidth);
    EXPECT_EQ(p->targetTexture->rgba.size(), size_t(kClipWidth) * kClipHeight * 4);
    EXPECT_EQ(p->frame(), 0);

    p->Play();
    for (frames = 0; r.ended == 0 && frames < 600; ++frames) {
        Step();
        if (!headless) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Step(30);
    EXPECT_EQ(r.ended, 1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_DOUBLE_EQ(p->time(), p->length());
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(r.offMainThread);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrepareModeTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

class VideoPlaybackTest : public VideoTest {
  protected:
    VideoPlayer* PreparedPlayer(const std::string& url = Clip()) {
        VideoPlayer* p = NewPlayer(url);
        p->Prepare();
        Step();
        if (p->isPrepared() && p->targetTexture) return p;
        ADD_FAILURE() << "not prepared in its first frame";
        return nullptr;
    }
};

TEST_F(VideoPlaybackTest, EachFrameShowsThePictureDueAtTheEngineTime) {
    VideoPlayer* p = PreparedPlayer();
    ASSERT_TRUE(p);
    const auto texture = p->targetTexture;
    std::map<long, uint64_t> pictures{{0, Hash(*texture)}};

    p->Play();
    Step();  // the frame playback starts in shows the start
    EXPECT_EQ(p->time(), 0);
    EXPECT_EQ(p->frame(), 0);
    for (int i = 1; i <= 100; ++i) {
        const long before = p->frame();
        const uint64_t revision = texture->revision;
        Step();
        ASSERT_NEAR(p->time(), i * kFrame, 1e-9);
        ASSERT_EQ(p->frame(), DueFrame(p->time())) << "at step " << i;
        pictures[p->frame()] = Hash(*texture);
        // A renderer that keeps its own copy of the surface learns of every new picture.
        if (p->frame() != before) {
            ASSERT_NE(texture->revision, revision) << "at step " << i;
        }
    }
    EXPECT_EQ(p->targetTexture, texture);  // one surface for the whole video
    EXPECT_EQ(texture->width, kClipWidth);
    EXPECT_EQ(texture->height, kClipHeight);
    EXPECT_EQ(texture->rgba.size(), size_t(kClipWidth) * kClipHeight * 4);
    std::set<uint64_t> distinct;
    for (auto& [frame, hash] : pictures) distinct.insert(hash);
    EXPECT_GE(distinct.size(), pictures.size() / 2) << "the pixels hardly change";

    // Seeking lands on the same picture as playing there did, backwards and forwards.
    for (double t : {1.0, 0.2, 1.6, 0.0, 0.7}) {
        p->SetTime(t);
        Step();
        SCOPED_TRACE(t);
        EXPECT_NEAR(p->time(), t + kFrame, 1e-9);
        EXPECT_EQ(p->frame(), DueFrame(t + kFrame));
        EXPECT_EQ(Hash(*texture), pictures[p->frame()]);
    }

    // Pause holds the picture; Stop rewinds to the first one and stays prepared.
    p->Pause();
    const long held = p->frame();
    const double heldTime = p->time();
    Step(20);
    EXPECT_EQ(p->frame(), held);
    EXPECT_EQ(p->time(), heldTime);
    p->Stop();
    Step();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isPrepared());
    EXPECT_EQ(p->time(), 0);
    EXPECT_EQ(p->frame(), 0);
    EXPECT_EQ(Hash(*texture), pictures[0]);
}

struct ClockCase {
    const char* name;
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
    bool useScaledTime;
    double timeScale;
    double expectedRate;  // video seconds per real second
};

class VideoClockTest : public VideoPlaybackTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(VideoClockTest, PlaybackFollowsTheChosenClock) {
    const ClockCase& c = GetParam();
    VideoPlayer* p = PreparedPlayer();
    ASSERT_TRUE(p);
    p->useScaledTime = c.useScaledTime;
    Time::SetTimeScale(static_cast<float>(c.timeScale));
    p->Play();
    Step();
    Step(30);
    EXPECT_NEAR(p->time(), 30 * kFrame * c.expectedRate, 1e-6);
    EXPECT_EQ(p->frame(), DueFrame(p->time()));
}

INSTANTIATE_TEST_SUITE_P(Clocks, VideoClockTest,
                         testing::Values(ClockCase{"RealTimeWhilePaused", false, 0.0, 1.0},
                                         ClockCase{"RealTimeWhenSlowed", false, 0.5, 1.0},
                                         ClockCase{"GameTimeWhilePaused", true, 0.0, 0.0},
                                         ClockCase{"GameTimeWhenSlowed", true, 0.5, 0.5}),
                         [](const auto& info) { return info.param.name; });

struct EndCase {
    const char* name;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
    bool looping;
    double seconds;  // of playback after the starting frame
    int ends;
    bool playingAfter;
    double timeAfter;
};

class VideoEndTest : public VideoPlaybackTest, public testing::WithParamInterface<EndCase> {};

TEST_P(VideoEndTest, EndIsReachedAtTheClipLength) {
    const EndCase& c = GetParam();
    VideoPlayer* p = PreparedPlayer();
    ASSERT_TRUE(p);
    Record& r = Watch(p);
    p->isLooping = c.looping;
    p->Play();
    Step();
    const long started = engine().time().frameCount;
    StepSeconds(c.seconds);

    EXPECT_EQ(r.ended, c.ends);
    EXPECT_EQ(p->isPlaying(), c.playingAfter);
    EXPECT_NEAR(p->time(), c.timeAfter, 1e-6);
    EXPECT_EQ(p->frame(), c.looping ? DueFrame(c.timeAfter) : 29);
    // Exactly one clip length apart, the first one clip length after the start.
    for (size_t i = 0; i < r.endedAtFrame.size(); ++i)
        EXPECT_EQ(r.endedAtFrame[i] - started, static_cast<long>((i + 1) * kClipLength * 60));
}

INSTANTIATE_TEST_SUITE_P(Ends, VideoEndTest,
                         testing::Values(EndCase{"Once", false, 3.0, 1, false, kClipLength},
                                         EndCase{"OneFrameShort", false, 119 / 60.0, 0, true,
                                                 119 / 60.0},
                                         EndCase{"Looping", true, 4.5, 2, true, 0.5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(VideoPlaybackTest, PlayAfterTheEndStartsAgainFromTheBeginning) {
    VideoPlayer* p = PreparedPlayer();
    ASSERT_TRUE(p);
    Record& r = Watch(p);
    p->Play();
    StepSeconds(2.5);
    ASSERT_EQ(r.ended, 1);
    const uint64_t last = Hash(*p->targetTexture);

    p->Play();
    Step();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0);
    EXPECT_EQ(p->frame(), 0);
    EXPECT_NE(Hash(*p->targetTexture), last);
    StepSeconds(2.5);
    EXPECT_EQ(r.ended, 2);
}

// The house-ad views' pattern: play once prepared, and at the end point the same player at
// the next clip from inside the notification.
TEST_F(VideoPlaybackTest, HandlersMayPlayAndRefillFromInsideNotifications) {
    VideoPlayer* p = NewPlayer(Clip("2001/video.mp4"));
    Record& r = Watch(p);
    p->prepareCompleted.Add([](VideoPlayer* v) { v->Play(); });
    p->loopPointReached.Add([](VideoPlayer* v) {
        v->url = Clip(v->url == Clip("2001/video.mp4") ? "2003/video.mp4" : "2001/video.mp4");
        v->Prepare();
    });
    p->Prepare();
    Step();
    const auto texture = p->targetTexture;
    ASSERT_TRUE(texture);
    const uint64_t firstClip = Hash(*texture);

    StepSeconds(kClipLength + 0.05);
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(r.prepared, 2);
    EXPECT_EQ(p->url, Clip("2003/video.mp4"));
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->targetTexture, texture);  // an image bound to the surface shows the next clip
    EXPECT_EQ(texture->width, kClipWidth);
    StepSeconds(kClipLength);
    EXPECT_EQ(r.ended, 2);
    EXPECT_EQ(r.prepared, 3);
    EXPECT_EQ(p->frame(), 0);
    EXPECT_EQ(Hash(*texture), firstClip);
    EXPECT_TRUE(r.errors.empty());
}

TEST_F(VideoPlaybackTest, PlayWithoutPrepareStartsOnceReady) {
    VideoPlayer* p = NewPlayer(Clip());
    Record& r = Watch(p);
    p->Play();
    Step();
    EXPECT_EQ(r.prepared, 1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0);
    Step(15);
    EXPECT_NEAR(p->time(), 15 * kFrame, 1e-9);
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// In a window the main thread only takes over the pictures: opening the file, decoding its frames
// and converting them to RGBA is CPU spent by the worker, never by the frames of the game.
TEST_F(VideoPlaybackTest, InAWindowTheFramesAreDecodedOffTheMainThread) {
    Application::SetHeadless(false);
    const std::filesystem::path file = dataDir() / "portrait.mp4";
    ClipSpec clip;
    clip.codec = "libx264";
    clip.width = 720;
    clip.height = 1280;
    clip.frames = 30;
    clip.fps = 30;
    ASSERT_EQ(WriteClip(file, clip), "");
    // A frame's own cost on the main thread without a video, left out of the playback's.
    auto frame = [this] {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    double start = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < 60; ++i) frame();
    const double perFrame = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - start) / 60;

    VideoPlayer* p = NewPlayer(file.string());
    Record& r = Watch(p);
    start = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double all = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    p->Play();
    int frames = 0;
    for (; frames < 600 && r.ended == 0 && r.errors.empty(); ++frames) frame();
    const double main = CpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
    const double others = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all - main;
    const double mainThread = main - perFrame * frames;
    ASSERT_EQ(r.ended, 1) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_GE(p->frame(), 25) << "most frames were shown";
    // Decoding on the main thread would put nearly all the CPU there; what the main thread does
    // spend (handing frames over and freeing their pixels) is dearer under a sanitizer.
    EXPECT_LT(mainThread, others / 2) << "the playback cost the main thread " << mainThread
                                      << " ms of CPU, the other threads " << others << " ms";
}

}  // namespace
