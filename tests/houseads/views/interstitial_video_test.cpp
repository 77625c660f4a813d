// The interstitial video's page while it plays (seconds left, progress ring), at its end (the
// interstitial picture as end card, the replay button) and on replay.
#include <gmock/gmock.h>

#include "house_ad_view_fixture.h"

using namespace house_ad_test;

namespace {

// Follows one interstitial video through playback, end card and replay. Playing() fills the view
// and steps the single frame that completes the preparation, so the times in the tests count from
// the start of playback. The end card is kept in the fixture so that the tests can recognise the
// picture they passed in when the page changes over to it.
class InterstitialVideoTest : public HouseAdViewTest {
  protected:
    // Filled and stepped into playback.
    OrvoAdsInterstitialVideo* Playing() {
        auto* view = Build<OrvoAdsInterstitialVideo>(AdTypes::INTERSTITIALVIDEO);
        view->CreateAd("Pebble Rush", "Skip!", "https://example.com/p",
                       Creative("2001/interstitial_video.mp4"), adloom->_OrvoAds, Picture(8, 8),
                       endCard);
        EXPECT_TRUE(view->LoaderPanel->activeSelf());
        Step();
        EXPECT_FALSE(view->LoaderPanel->activeSelf());
        EXPECT_TRUE(view->player->isPlaying());
        // The timer's full length has to come from the clip itself, since the fill is given no
        // duration.
        EXPECT_NEAR(view->videoMaxTimer, kClipLength, 1e-6);
        return view;
    }

    const Texture endCard = Picture(9, 16);
};

struct TimerCase {
    double played;     // seconds since playback started
    const char* text;  // of the seconds left, to the nearest whole one
};

TEST_F(InterstitialVideoTest, TimerShowsTheWholeSecondsLeftAndTheRingTheShareLeft) {
    // The seconds left are 1.6, 1.4, 0.6 and 0.4, which round to 2, 1, 1 and 0. The text can
    // therefore read "0" while the video still plays.
    for (const TimerCase& c :
         {TimerCase{0.4, "2"}, TimerCase{0.6, "1"}, TimerCase{1.4, "1"}, TimerCase{1.6, "0"}}) {
        SCOPED_TRACE(c.played);
        OrvoAdsInterstitialVideo* view = Playing();
        StepSeconds(c.played);
        EXPECT_EQ(view->VideoTimer->text, c.text);
        // The ring runs down here: after 0.4 s of the 2 s clip it stands at 0.8.
        EXPECT_NEAR(view->Components.CloseFill->fillAmount(),
                    (kClipLength - c.played) / kClipLength, 0.01);
        // Each round builds a view of its own, so the old one is destroyed and a frame stepped
        // before the next is filled.
        engine::Destroy(view->gameObject());
        Step();
    }
}

TEST_F(InterstitialVideoTest, EndCardAtTheEndAndReplayBringsTheVideoBack) {
    OrvoAdsInterstitialVideo* view = Playing();
    // Kept from the time of playback, because the page's pictures are replaced by the end card and
    // the replay has to bring this same surface back.
    const Texture surface = view->InterstitialVideoTex;
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface, view->player->targetTexture) << "the page shows the player's picture";

    StepSeconds(kClipLength + 0.1);
    EXPECT_EQ(view->Components.AdImage->texture, endCard);
    EXPECT_EQ(view->Components.AdBG->texture, endCard);
    EXPECT_TRUE(view->ReplayButton->activeSelf());
    EXPECT_FALSE(view->VideoTimer->gameObject()->activeSelf());
    EXPECT_FALSE(view->Components.CloseBtn->gameObject()->activeSelf()) << "5 s are not up yet";

    // About 5.1 s have now passed since playback started, enough for the close button but not
    // caused by the clip's end at 2 s.
    StepSeconds(3);
    ASSERT_TRUE(view->Components.CloseBtn->gameObject()->activeSelf());
    Tap(view->ReplayButton.Get());
    EXPECT_EQ(view->Components.AdImage->texture, surface);
    EXPECT_EQ(view->Components.AdBG->texture, surface);
    EXPECT_FALSE(view->ReplayButton->activeSelf());
    EXPECT_TRUE(view->VideoTimer->gameObject()->activeSelf());
    EXPECT_TRUE(view->player->isPlaying());
    EXPECT_TRUE(view->Components.CloseBtn->gameObject()->activeSelf()) << "a shown close stays";
    StepSeconds(0.4);
    EXPECT_EQ(view->VideoTimer->text, "2") << "the countdown starts again";

    // With the 0.4 s above this makes 2.4 s since the replay, past the end of the 2 s clip.
    StepSeconds(kClipLength);
    EXPECT_EQ(view->Components.AdImage->texture, endCard) << "and ends on the end card again";
    EXPECT_TRUE(view->ReplayButton->activeSelf());
}

}  // namespace
