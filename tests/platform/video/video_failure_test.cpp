/*
 * Puts the video player through unusable files, files cut off partway, and release or destruction
 * at awkward moments. Helpers produce the damaged input, either from a stock clip or by encoding a
 * new one and keeping its first part. The parameterised tests write that input to the data
 * directory, attach a Record with Watch before starting the player, and advance the engine with
 * Step. They then compare the counted notifications with the player's own state. Most checks are
 * also about silence: after an error, an end or a release, further steps must bring nothing new.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "clip_writer.h"
#include "video_fixture.h"

using namespace engine;
using namespace video_test;

namespace {

void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<char> RandomBytes(size_t n) {
    std::mt19937 gen(7);
    std::vector<char> bytes(n);
    for (char& b : bytes) b = static_cast<char>(gen() & 0xff);
    return bytes;
}

// The result has `n` bytes whatever the clip's length; if the clip were shorter, the rest would
// stay zero.
std::vector<char> HeadOfClip(size_t n) {
    std::ifstream in(Clip(), std::ios::binary);
    std::vector<char> bytes(n);
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes;
}

std::vector<char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// 540 is not a multiple of 16, so H.264 codes a wider picture and crops it, which the smaller
// default size of 64x48 does not need. Pass "" as `audio` for a silent clip, not null.
ClipSpec PortraitClip(const char* codec, const char* audio, int frames) {
    ClipSpec s;
    s.codec = codec;
    s.audioCodec = audio;
    s.width = 540;
    s.height = 960;
    s.frames = frames;
    return s;
}

// The first `keep` of a clip encoded here, as an interrupted download leaves it.
std::vector<char> HeadOfNewClip(const char* name, const ClipSpec& spec, double keep) {
    // The extension in `name` picks the container. `keep` is a fraction of the file's bytes, not
    // of its pictures, and must be from 0 to 1: a larger value would pad the end with zeros.
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / name;
    const std::string error = WriteClip(file, spec);
    EXPECT_EQ(error, "");
    std::vector<char> bytes = ReadBytes(file);
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keep));
    return bytes;
}

// The bytes come from a function so that encoding happens when the test runs, not when the tests
// are registered. `name` becomes part of the test's name, which GoogleTest limits to letters,
// digits and underscores, and must be unique in the suite.
struct BadFile {
    const char* name;
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
    std::function<std::vector<char>()> bytes;  // empty function: the file does not exist
};

class VideoBadFileTest : public VideoTest, public testing::WithParamInterface<BadFile> {};

TEST_P(VideoBadFileTest, ReportsAnErrorAndAWarningWithoutPreparing) {
    const BadFile& c = GetParam();
    // The name ends in .mp4 for all cases, so the cut WebM data is also met under an extension
    // that does not match it.
    const std::filesystem::path file = dataDir() / (std::string(c.name) + ".mp4");
    if (c.bytes) WriteBytes(file, c.bytes());

    // Both ways in: an explicit Prepare, and Play on an unprepared player.
    VideoPlayer* prepared = NewPlayer(file.string());
    VideoPlayer* played = NewPlayer(file.string());
    // Listeners go on before either player starts, so no early notification is missed.
    Record& a = Watch(prepared);
    Record& b = Watch(played);
    prepared->Prepare();
    played->Play();
    Step();
    for (auto [p, r] : {std::pair{prepared, &a}, std::pair{played, &b}}) {
        ASSERT_EQ(r->errors.size(), 1u);
        EXPECT_NE(r->errors[0].find(file.string()), std::string::npos) << r->errors[0];
        EXPECT_EQ(r->prepared, 0);
        EXPECT_FALSE(r->offMainThread);
        EXPECT_FALSE(p->isPrepared());
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->width(), 0);
        EXPECT_EQ(p->length(), 0);
    }
    // One warning for each of the two players, as both were given the same path.
    EXPECT_EQ(WarningsMentioning(file.string()), 2);

    // Nothing more comes by itself; asking again fails again the same way.
    Step(10);
    EXPECT_EQ(a.errors.size(), 1u);
    // Play makes a second attempt and the second error. SetTime on the failed player must not add
    // a third.
    prepared->Play();
    prepared->SetTime(1);
    Step(3);
    EXPECT_EQ(a.errors.size(), 2u);
    EXPECT_EQ(a.prepared + b.prepared + a.ended + b.ended, 0);
}

// "Missing" has an empty function, so no file is written, while "Empty" has a function that
// returns no bytes and leaves a file of length zero. The later cases begin as real videos, so the
// failure comes deeper in the opening than with random bytes or text.
INSTANTIATE_TEST_SUITE_P(
    Files, VideoBadFileTest,
    testing::Values(
        BadFile{"Missing", {}}, BadFile{"Empty", [] { return std::vector<char>{}; }},
        BadFile{"RandomBytes", [] { return RandomBytes(64 * 1024); }},
        BadFile{"Text",
                [] {
                    std::string t = "this is not a video\n";
                    return std::vector<char>(t.begin(), t.end());
                }},
        BadFile{"TruncatedClip", [] { return HeadOfClip(600); }},
        // The index an MP4 keeps at its end is gone.
        BadFile{"CutH264WithAudio",
                [] { return HeadOfNewClip("cut.mp4", PortraitClip("libx264", "aac", 3), 0.5); }},
        // Cut inside the stream headers, before any picture.
        BadFile{"CutVp9InHeaders",
                [] { return HeadOfNewClip("cut.webm", PortraitClip("libvpx-vp9", "", 3), 0.02); }}),
    [](const auto& info) { return info.param.name; });

// `keep` must leave at least two pictures and lose at least one: with 6 frames, the last one shown
// has to be between 1 and 4. Unlike BadFile, `file` carries its own extension.
struct CutFile {
    const char* name;
    friend void PrintTo(const CutFile& c, std::ostream* os) { *os << c.name; }
    const char* file;
    ClipSpec clip;
    double keep;  // the part of the file left
};

class VideoCutFileTest : public VideoTest, public testing::WithParamInterface<CutFile> {};

// A file cut after its first pictures plays those, ends, and plays again from the start; the
// end of the data neither hangs the worker nor raises an error.
TEST_P(VideoCutFileTest, PlaysThePicturesLeftAndEnds) {
    const CutFile& c = GetParam();
    const std::filesystem::path file = dataDir() / c.file;
    WriteBytes(file, HeadOfNewClip(c.file, c.clip, c.keep));
    VideoPlayer* p = NewPlayer(file.string());
    Record& r = Watch(p);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        p->Play();
        Step();
        // Still 1 in the second round: playing again after the end must not prepare the file anew.
        ASSERT_EQ(r.prepared, 1) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_TRUE(p->targetTexture);
        EXPECT_EQ(p->frame(), 0);
        EXPECT_EQ(PictureMismatch(*p->targetTexture, 0), "");
        long last = 0;
        // The step limit turns a player that never ends into a failed check instead of a test that
        // hangs.
        for (int i = 0; i < 300 && r.ended < round; ++i) {
            Step();
            last = std::max(last, p->frame());
        }
        EXPECT_EQ(r.ended, round);
        EXPECT_FALSE(p->isPlaying());
        EXPECT_GE(last, 1);
        EXPECT_LT(last, c.clip.frames - 1) << "nothing was cut";
        EXPECT_LT(p->time(), p->length());
    }
    EXPECT_TRUE(r.errors.empty());
}

// The H.264 clip goes into Matroska, which can be read from the front without its end. Cut in the
// same way, an MP4 loses its index and belongs with the bad files above.
INSTANTIATE_TEST_SUITE_P(
    Files, VideoCutFileTest,
    testing::Values(CutFile{"Vp9", "cut.webm", PortraitClip("libvpx-vp9", "", 6), 0.7},
                    CutFile{"H264WithAudio", "cut.mkv", PortraitClip("libx264", "aac", 6), 0.5}),
    [](const auto& info) { return info.param.name; });

// Letting a player go never waits for its worker, whatever the worker is stuck in: here the
// opening of a file whose data is slow to come (a pipe nobody writes to yet), elsewhere the frame
// it is decoding. The frame that releases the player goes on; the worker ends by itself.
TEST_F(VideoTest, ReleaseNeverWaitsForTheWorker) {
    // The VideoTest destructor switches this back, so later tests are headless again even if an
    // assertion ends this one early.
    Application::SetHeadless(false);
    const std::filesystem::path pipe = dataDir() / "slow.mp4";
    // Opening a pipe for reading blocks until someone opens it for writing, which holds the worker
    // inside its open call.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    VideoPlayer* p = NewPlayer(pipe.string());
    p->Prepare();
    Step();
    // The data comes a while later: an empty stream, which ends the worker.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // This open waits in turn for a reader, so the join below relies on the worker having
        // reached the pipe. Closing without a write gives the reader an immediate end of file.
        const int fd = open(pipe.c_str(), O_WRONLY);
        if (fd >= 0) close(fd);
    });
    // The pipe opens about 400 ms after the thread starts. A Release that waited for the worker
    // would take nearly that long, far over the 100 ms allowed.
    const auto start = std::chrono::steady_clock::now();
    p->Release();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    writer.join();
    EXPECT_LT(ms, 100.0) << "Release waited " << ms << " ms for the worker";
    EXPECT_FALSE(p->isPrepared());
    Step(5);
    EXPECT_EQ(WarningsMentioning("cannot play"), 0) << "a released player reports nothing";
}

TEST_F(VideoTest, ReleaseFreesTheSurfaceAndALaterPlayStartsAfresh) {
    VideoPlayer* p = NewPlayer(Clip());
    Record& r = Watch(p);
    p->Play();
    Step(30);
    // Keeps its own handle on the texture, to show that release empties this same object and that
    // a later Play fills it again.
    const auto texture = p->targetTexture;
    ASSERT_TRUE(texture);
    ASSERT_TRUE(p->isPlaying());

    p->Release();
    EXPECT_EQ(p->targetTexture, texture);  // still bound where it was shown
    EXPECT_TRUE(texture->rgba.empty());
    // Zero capacity, not just zero size: the pixel memory itself must be given back.
    EXPECT_EQ(texture->rgba.capacity(), 0u);
    EXPECT_EQ(texture->width, 0);
    EXPECT_FALSE(p->isPrepared());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), -1);
    EXPECT_EQ(p->width(), 0);
    // Longer than the 130 steps in which the DestroyInsideEnd case expects to reach the clip's
    // end, so playback carrying on unseen would show up as an end.
    Step(150);
    EXPECT_EQ(r.ended, 0);
    EXPECT_TRUE(texture->rgba.empty());
    // None of these may revive a released player. The checks after the next Play prove it: only
    // one more preparation is counted, and the time starts from zero, not from the 1 given here.
    p->Pause();
    p->Stop();
    p->SetTime(1);
    p->Release();

    p->Play();
    Step(10);
    EXPECT_EQ(r.prepared, 2);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(texture->rgba.size(), size_t(kClipWidth) * kClipHeight * 4);
    // The first of the ten steps shows the start of the clip and the other nine move the time on.
    EXPECT_NEAR(p->time(), 9 * kFrame, 1e-9);
}

// Releasing or destroying at awkward moments: mid-preparation, from inside a notification,
// while the worker is decoding ahead. Nothing may call back afterwards (ASan watches memory).
struct Teardown {
    const char* name;
    friend void PrintTo(const Teardown& c, std::ostream* os) { *os << c.name; }
    // The cases are plain lambdas outside the fixture and cannot call its Step, so they receive it
    // as a function.
    std::function<void(VideoPlayer*, std::function<void()>& step)> run;
};

class VideoTeardownTest : public VideoTest, public testing::WithParamInterface<Teardown> {};

TEST_P(VideoTeardownTest, NothingCallsBackAfterwards) {
    VideoPlayer* p = NewPlayer(Clip());
    Record& r = Watch(p);
    std::function<void()> step = [this] { Step(); };
    GetParam().run(p, step);
    // `p` may be destroyed by now and must not be used again. The record belongs to the fixture
    // and outlives it, so a late notification would still be counted.
    const int prepared = r.prepared, ended = r.ended;
    Step(200);
    EXPECT_EQ(r.prepared, prepared);
    EXPECT_EQ(r.ended, ended);
    EXPECT_TRUE(r.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Moments, VideoTeardownTest,
                         testing::Values(Teardown{"ReleaseWhilePreparing",
                                                  [](VideoPlayer* p, auto&) {
                                                      p->Prepare();
                                                      p->Release();
                                                  }},
                                         Teardown{"DestroyWhilePreparing",
                                                  [](VideoPlayer* p, auto&) {
                                                      p->Prepare();
                                                      Destroy(p->gameObject());
                                                  }},
                                         Teardown{"DestroyWhilePlaying",
                                                  [](VideoPlayer* p, auto& step) {
                                                      p->Play();
                                                      for (int i = 0; i < 20; ++i) step();
                                                      Destroy(p->gameObject());
                                                  }},
                                         Teardown{"ReleaseInsidePrepared",
                                                  [](VideoPlayer* p, auto& step) {
                                                      p->prepareCompleted.Add(
                                                          [](VideoPlayer* v) { v->Release(); });
                                                      p->Play();
                                                      step();
                                                  }},
                                         Teardown{"DestroyInsideEnd",
                                                  [](VideoPlayer* p, auto& step) {
                                                      p->loopPointReached.Add([](VideoPlayer* v) {
                                                          Destroy(v->gameObject());
                                                      });
                                                      // With looping on, the player would start another
                                                      // pass after the end, so only the destruction can
                                                      // keep it quiet.
                                                      p->isLooping = true;
                                                      p->Play();
                                                      for (int i = 0; i < 130; ++i) step();
                                                  }}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
