/*
 * Drives audio sources frame by frame and checks their state and position after each stretch.
 * Step(n) advances n frames of 1/60 s, so an expected position is the frame count divided by 60. A
 * source keeps its clip field, the clip now playing and its one-shots apart: Play() takes up the
 * field, PlayOneShot() adds to the one-shots, and Stop() ends both.
 */
#include "audio_fixture.h"
#include "platform/core/time.h"

using namespace engine;
using audio_testing::Clip;
using audio_testing::MakeSource;

namespace {

using AudioSourceTest = testing_support::EngineTest;

// Playback follows real time: a lowered time scale must not stretch it.
TEST_F(AudioSourceTest, PlaysInRealTimeAndStopsAtTheEnd) {
    for (double scale : {1.0, 0.01}) {
        SCOPED_TRACE(scale);
        // At scale 0.01 a position that followed game time would read 0.005 s after 30 frames, not
        // 0.5 s.
        Time::SetTimeScale(static_cast<float>(scale));
        auto* s = MakeSource(Clip("one", 1.0));
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.f);
        Step(30);
        EXPECT_NEAR(s->time(), 0.5, 1e-4);
        // 59 frames stay just short of one second; the 60th reaches the end and puts the position
        // back to 0.
        Step(29);
        EXPECT_TRUE(s->isPlaying());
        Step(1);
        EXPECT_FALSE(s->isPlaying()) << "a one-second clip ends after 60 frames";
        EXPECT_EQ(s->time(), 0.f);
        Destroy(s->gameObject());
    }
}

TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
    auto* s = MakeSource(Clip("loop", 0.5), /*loop=*/true);
    s->Play();
    Step(75);  // 1.25 s of a 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    // 1.25 s less two full rounds of 0.5 s leaves 0.25 s. The 15 frames below cover the remaining
    // 0.25 s of this round.
    EXPECT_NEAR(s->time(), 0.25, 1e-4);
    s->loop = false;
    Step(15);
    EXPECT_FALSE(s->isPlaying()) << "cleared loop ends at the next end of the clip";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestarts) {
    auto* s = MakeSource(Clip("clip", 2.0));
    s->UnPause();
    EXPECT_FALSE(s->isPlaying()) << "nothing to resume";
    s->Play();
    Step(30);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Two seconds, as long as the whole clip: if the position ran on during a pause, playback
    // would end here.
    Step(120);
    EXPECT_NEAR(s->time(), 0.5, 1e-4);
    s->UnPause();
    Step(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.0, 1e-4);
    s->Pause();
    // Play() on a paused source starts over from 0 instead of resuming.
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    s->UnPause();
    EXPECT_FALSE(s->isPlaying()) << "a stopped source does not resume";
}

TEST_F(AudioSourceTest, PlayingWithoutAClipStopsAndStaysSilent) {
    auto first = Clip("first", 2.0);
    auto* s = MakeSource(first);
    s->Play();
    Step(10);
    s->clip = nullptr;
    EXPECT_EQ(s->playingClip(), first) << "changing the field does not touch what plays";
    // Play() reads the field again, and finding null it also drops the clip that was playing.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->playingClip(), nullptr);
    Step(10);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, EnableAndActivationDriveIt) {
    // MakeSource sets the fields inside a build scope, so playOnAwake is already true when the
    // source wakes.
    auto* s = MakeSource(Clip("clip", 5.0), false, /*playOnAwake=*/true);
    EXPECT_TRUE(s->isPlaying()) << "plays on awake";
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log().Contains("cannot play the disabled audio source"));
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "plays again when enabled";
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());

    auto* quiet = MakeSource(Clip("clip", 5.0));
    EXPECT_FALSE(quiet->isPlaying());
    Destroy(quiet->gameObject());
    Step(2);  // a destroyed source is no longer advanced
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheClip) {
    auto music = Clip("music", 5.0);
    auto* s = MakeSource(music);
    s->Play();
    s->PlayOneShot(Clip("blip", 0.25));
    s->PlayOneShot(Clip("long", 0.5), 0.5f);
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    EXPECT_EQ(s->clip, music);
    EXPECT_TRUE(s->isPlaying());
    // 15 frames are 0.25 s, the length of the blip; 15 more end the 0.5 s clip. The null clip was
    // never counted.
    Step(15);
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    Step(15);
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_NEAR(s->time(), 0.5, 1e-4);

    s->PlayOneShot(Clip("blip", 0.25));
    s->Stop();
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    // A one-shot needs no clip in the field, and isPlaying() does not report it.
    auto* idle = MakeSource(nullptr);
    idle->PlayOneShot(Clip("blip", 0.25));
    EXPECT_EQ(idle->oneShotsPlaying(), 1);
    EXPECT_FALSE(idle->isPlaying());
}

}  // namespace
