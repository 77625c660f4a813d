// The close buttons of the two full-screen ads: locked (interstitial) or hidden (interstitial
// video) until their countdown in game time has run; a press then restarts the mediation
// controller's interval and removes the ad.
#include <gmock/gmock.h>

#include <fstream>

#include "house_ad_view_fixture.h"
#include "platform/core/time.h"

using namespace house_ad_test;
using Quillmark::Adloom::ALSettings;

namespace {

// Steps the two full-screen ads through real time under a chosen time scale and checks when their
// close button can be used. In the two countdown suites a case gives the scale, the wait and the
// expected state. The view is filled first, then the scale is set and time is stepped, so the wait
// counts from the fill or from the start of playback. A press on an open button must remove the
// ad, seen through a weak reference, and start the controller's interval. The last suite runs the
// same countdown on a video that cannot play.
struct CountdownCase {
    float timeScale;
    double seconds;  // of real time after the fill
    bool open;       // the close button can be pressed
    friend void PrintTo(const CountdownCase& c, std::ostream* os) {
        *os << "scale " << c.timeScale << " after " << c.seconds << " s";
    }
};

class InterstitialCloseTest : public HouseAdViewTest,
                              public testing::WithParamInterface<CountdownCase> {};

TEST_P(InterstitialCloseTest, UnlocksAfterThreeSecondsOfGameTime) {
    const CountdownCase& c = GetParam();
    auto* view = Build<OrvoAdsInterstitial>(AdTypes::INTERSTITIAL);
    view->CreateAd("Pebble Rush", "Skip!", "https://example.com/p", adloom->_OrvoAds, Picture(8, 8),
                   Picture(9, 16));
    engine::Time::SetTimeScale(c.timeScale);
    StepSeconds(c.seconds);
    // Game time is real time multiplied by the scale: 5.9 s at half speed give 2.95 s, so the ring
    // of a locked button should stand at 2.95 / 3, about 0.98.
    const double gameSeconds = std::min(3.0, c.seconds * c.timeScale);
    EXPECT_EQ(view->Components.CloseBtn->interactable(), c.open);
    EXPECT_NEAR(view->Components.CloseFill->fillAmount(), c.open ? 1.0 : gameSeconds / 3, 0.01)
        << "the ring shows the elapsed part";

    ALSettings::Instance().EnableTimer = true;
    // The interval has to be zero before the press, or a positive value afterwards would prove
    // nothing about closing.
    ASSERT_EQ(adloom->IntervalLeft(), 0);
    // The reference turns false once the ad is destroyed, while the raw view pointer would dangle
    // and must not be read after the tap.
    const engine::Ref<OrvoAdsInterstitial> ad(view);
    Tap(view->Components.CloseBtn);
    Step();
    // A locked button gets the same tap, and it has to leave both the ad and the interval
    // untouched.
    EXPECT_EQ(bool(ad), !c.open) << "a press closes the ad only once it is open";
    EXPECT_EQ(adloom->IntervalLeft() > 0, c.open) << "closing restarts the interval";
}

// The waits bracket 3 s of game time: 2.9 and 3.02 at full speed, 2.95 and 3.02 at half speed. At
// scale 0 no game time passes, so even 30 s leave the button locked.
INSTANTIATE_TEST_SUITE_P(Countdowns, InterstitialCloseTest,
                         testing::Values(CountdownCase{1, 2.9, false}, CountdownCase{1, 3.02, true},
                                         CountdownCase{0.5, 5.9, false},
                                         CountdownCase{0.5, 6.04, true},
                                         CountdownCase{0, 30, false}));

// Playback starts in the frame after the fill (the preparation completes there).
class InterstitialVideoCloseTest : public HouseAdViewTest,
                                   public testing::WithParamInterface<CountdownCase> {};

TEST_P(InterstitialVideoCloseTest, AppearsFiveSecondsOfGameTimeAfterPlaybackStarts) {
    const CountdownCase& c = GetParam();
    auto* view = Build<OrvoAdsInterstitialVideo>(AdTypes::INTERSTITIALVIDEO);
    view->CreateAd("Pebble Rush", "Skip!", "https://example.com/p",
                   Creative("2001/interstitial_video.mp4"), adloom->_OrvoAds, Picture(8, 8),
                   Picture(9, 16));
    engine::GameObject* close = view->Components.CloseBtn->gameObject();
    EXPECT_FALSE(close->activeSelf()) << "hidden while the video is prepared";
    engine::Time::SetTimeScale(c.timeScale);
    // This frame completes the preparation, so the wait below counts from the start of playback.
    // It has to work at scale 0 too, because the next line expects a playing video in every case.
    Step();
    ASSERT_TRUE(view->player->isPlaying());
    StepSeconds(c.seconds);
    EXPECT_EQ(close->activeSelf(), c.open);
    // A hidden button cannot be pressed, so the closed cases end here.
    if (!c.open) return;
    EXPECT_TRUE(view->Components.CloseBtn->interactable());
    ALSettings::Instance().EnableTimer = true;
    const engine::Ref<OrvoAdsInterstitialVideo> ad(view);
    Tap(view->Components.CloseBtn);
    Step();
    EXPECT_FALSE(ad);
    EXPECT_GT(adloom->IntervalLeft(), 0) << "closing restarts the interval";
}

// The waits bracket 5 s of game time: 4.9 and 5.02 at full speed, 4.95 and 5.02 at half speed, and
// none at scale 0.
INSTANTIATE_TEST_SUITE_P(Countdowns, InterstitialVideoCloseTest,
                         testing::Values(CountdownCase{1, 4.9, false}, CountdownCase{1, 5.02, true},
                                         CountdownCase{0.5, 9.9, false},
                                         CountdownCase{0.5, 10.04, true},
                                         CountdownCase{0, 30, false}));

// A video that cannot be played leaves the page on its end card, and the close button follows
// after the usual countdown: the player is never held on the page.
struct BrokenVideoCase {
    const char* name;
    std::string content;  // written to the file; empty: no file at all
    friend void PrintTo(const BrokenVideoCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenVideoTest : public HouseAdViewTest,
                        public testing::WithParamInterface<BrokenVideoCase> {};

TEST_P(BrokenVideoTest, ShowsTheEndCardAndTheCloseButtonAfterTheCountdown) {
    const BrokenVideoCase& c = GetParam();
    const std::filesystem::path file = dataDir() / "2001" / "interstitial_video.mp4";
    // The "missing" case has empty content and writes neither file nor folder, so the view gets a
    // path that leads nowhere.
    if (!c.content.empty()) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the view opens the file. Binary mode keeps the line-break bytes in the content unchanged
        // on every platform.
        std::ofstream(file, std::ios::binary) << c.content;
    }
    auto* view = Build<OrvoAdsInterstitialVideo>(AdTypes::INTERSTITIALVIDEO);
    const Texture endCard = Picture(9, 16);
    view->CreateAd("Pebble Rush", "Skip!", "https://example.com/p", file.string(), adloom->_OrvoAds,
                   Picture(8, 8), endCard);
    Step(2);
    EXPECT_FALSE(view->LoaderPanel->activeSelf());
    EXPECT_EQ(view->Components.AdImage->texture, endCard);
    EXPECT_EQ(view->Components.AdBG->texture, endCard);
    EXPECT_FALSE(view->ReplayButton->activeSelf()) << "nothing to replay";
    EXPECT_FALSE(view->VideoTimer->gameObject()->activeSelf());

    engine::GameObject* close = view->Components.CloseBtn->gameObject();
    // Together the two waits make 5.1 s, so the button has to appear between 4.8 and 5.1 s, as it
    // does for a video that plays.
    StepSeconds(4.8);
    EXPECT_FALSE(close->activeSelf());
    StepSeconds(0.3);
    ASSERT_TRUE(close->activeSelf());
    const engine::Ref<OrvoAdsInterstitialVideo> ad(view);
    Tap(view->Components.CloseBtn);
    Step();
    EXPECT_FALSE(ad);
}

// The explicit length of 12 counts the four leading bytes and the eight letters; without it the
// string would end at its first zero byte and become the "missing" case. The literal is split
// because the "f" would otherwise be read as a further hex digit of \x20.
INSTANTIATE_TEST_SUITE_P(Videos, BrokenVideoTest,
                         testing::Values(BrokenVideoCase{"missing", ""},
                                         BrokenVideoCase{"not a video", "\x89PNG\r\n\x1a\n..."},
                                         BrokenVideoCase{"cut short", std::string("\0\0\0\x20"
                                                                                  "ftypisom",
                                                                                  12)}));

}  // namespace
