// The views that rotate by asking the controller for their next ad (the icon on its timer, the
// videos at their end), with a catalogue whose creatives are already in the cache, and the
// positioned fills.
#include <gmock/gmock.h>

#include "house_ad_view_fixture.h"
#include "platform/core/time.h"

using namespace house_ad_test;
using Quillmark::Adloom::ALSettings;
using Quillmark::OrvoAds::AdData;

namespace {

// Lets the controller show an ad and then only steps time, so that the views ask for their next ad
// themselves. Controller() writes a catalogue straight into the controller and copies the
// creatives to the data folder, after which a test requests an ad, shows it and keeps the view's
// pointer. Rotation is measured by counting display events and by checking that the view is still
// the same one. Clearing a ready flag in the controller shows what a view does when no next ad is
// to be had. The last test releases one format's pictures while the other is on screen.
class ViewRotationTest : public HouseAdViewTest {
  protected:
    // Projects of the development server, their creatives cached as a download leaves them.
    Quillmark::OrvoAds::OrvoAds& Controller(const std::vector<int>& ids) {
        auto& c = *adloom->_OrvoAds;
        for (int id : ids) {
            const std::string dir = std::to_string(id);
            AdData e;
            e.project = id;
            e.name = "Game " + dir;
            e.promoMessage = std::vector<std::string>{"Play game " + dir};
            e.iconFileLink = dir + "/icon.png";
            e.videoFileLink = {dir + "/video.mp4"};
            e.interstitialVideoLink = {dir + "/interstitial_video.mp4"};
            e.interstitialFileLink = {dir + "/interstitial_portrait.jpg"};
            e.downloadLink = "https://example.com/" + dir;
            // Taken before the entry is added, so it is the entry's own index: 0 for the first
            // project, 1 for the second. The format lists hold these indices, not project ids.
            const auto position = static_cast<int32_t>(c.adData.size());
            c.projects.push_back(id);
            c.adData.push_back(e);
            for (auto* list : {&c.IconAds, &c.VideoAds, &c.NativeVideoAds, &c.InterstitialAds})
                list->push_back(position);
            std::filesystem::create_directories(dataDir() / dir);
            for (const char* file :
                 {"icon.png", "video.mp4", "interstitial_video.mp4", "interstitial_portrait.jpg"}) {
                const auto from = std::filesystem::path(Creative(dir + "/" + file));
                // A creative that a project lacks is skipped, though the catalogue entry still
                // names it. Copying onto an existing file throws, so a project may be set up only
                // once per data folder.
                if (std::filesystem::exists(from))
                    std::filesystem::copy_file(from, dataDir() / dir / file);
            }
        }
        // Set last, when the lists and the cached files are complete.
        c.isInitialized = true;
        return c;
    }
    int Shown(const char* reported) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the event. The
        // closing comma keeps a network name from matching a longer one, as "orvoadinterstitial"
        // would match "orvoadinterstitialvideo".
        for (const auto& e : analytics->events)
            n += e.rfind(std::string("Ad(Show,") + reported + ",", 0) == 0;
        return n;
    }
};

struct IconCase {
    float timeScale;
    double seconds;
    int refills;
    friend void PrintTo(const IconCase& c, std::ostream* os) { *os << "scale " << c.timeScale; }
};

class IconViewRotationTest : public ViewRotationTest,
                             public testing::WithParamInterface<IconCase> {};

TEST_P(IconViewRotationTest, IconIsRefilledEveryTwelveSecondsOfGameTime) {
    // Switched on before the request; the controller's message about an icon that is "not enabled"
    // shows that it looks at this setting.
    ALSettings::Instance().enableIconAd = true;
    const IconCase& c = GetParam();
    {
        auto& controller = Controller({2001, 2002, 2003});
        controller.RequestIconAd();
        ASSERT_TRUE(controller.isIconAdReady);
        controller.ShowIconAd();
        OrvoAdsIcon* view = controller.iconAdView.Get();
        ASSERT_NE(view, nullptr);
        engine::Time::SetTimeScale(c.timeScale);
        StepSeconds(c.seconds);
        // The first display comes from ShowIconAd() and the others from the timer.
        EXPECT_EQ(Shown("Banner,orvoadicon"), 1 + c.refills);
        EXPECT_EQ(controller.iconAdView.Get(), view) << "the same view is refilled";

        // Only what the tap causes should be left. After several refills there must still be one
        // link and one click, and both must belong to the icon now showing.
        analytics->events.clear();
        opener->opened.clear();
        Tap(view->Components.DownloadBtn);
        EXPECT_THAT(opener->opened, testing::ElementsAre(view->appURL));
        EXPECT_THAT(analytics->events,
                    testing::ElementsAre("Ad(Clicked,Banner,orvoadicon," + view->appName + ")"));
    }
}

// 61 s at full speed pass the marks at 12, 24, 36, 48 and 60 s, so there are five refills. At half
// speed they are 30.5 s of game time, which pass only 12 and 24.
INSTANTIATE_TEST_SUITE_P(TimeScales, IconViewRotationTest,
                         testing::Values(IconCase{1, 61, 5}, IconCase{0.5f, 61, 2}));

TEST_F(ViewRotationTest, IconStaysWhenTheNextIconIsNotReadyAndStopsRotating) {
    ALSettings::Instance().enableIconAd = true;
    auto& controller = Controller({2001, 2002});
    controller.RequestIconAd();
    controller.ShowIconAd();
    OrvoAdsIcon* view = controller.iconAdView.Get();
    ASSERT_NE(view, nullptr);
    const Texture shown = view->Components.Icon->texture;
    ASSERT_TRUE(shown);
    // Cleared after the icon is on screen, so the first display succeeds and only the timer's
    // request is turned down.
    controller.isIconAdReady = false;
    // Just past the first 12 s, when the one refused request is made.
    StepSeconds(12.1);
    EXPECT_EQ(SaidCount("Icon Ad either not enabled or not ready!"), 1);
    // Brings the total to 42.1 s, past the marks at 24 and 36 s. A timer that was still running
    // would have logged the message twice more.
    StepSeconds(30);
    EXPECT_EQ(SaidCount("Icon Ad either not enabled or not ready!"), 1) << "no further tries";
    EXPECT_EQ(view->Components.Icon->texture, shown);
    EXPECT_EQ(Shown("Banner,orvoadicon"), 1);
}

// Each video plays to its end, then the next one plays in the same view; a view placed by
// position keeps that place.
class VideoViewRotationTest : public ViewRotationTest, public testing::WithParamInterface<bool> {};

TEST_P(VideoViewRotationTest, VideoPlaysTheNextVideoInTheSameViewAndPlace) {
    const bool positioned = GetParam();
    {
        auto& controller = Controller({2001, 2003});
        controller.RequestVideoAd();
        ASSERT_TRUE(controller.isVideoAdReady);
        if (positioned)
            controller.ShowVideoWithPosition(120, 300);
        else
            controller.ShowVideoAd();
        OrvoAdsVideo* view = controller.videoAdView.Get();
        ASSERT_NE(view, nullptr);
        // The box that moves is the first child of the view's object, as in the positioning tests.
        engine::GameObject* box = view->transform()->GetChild(0)->gameObject();
        // Without a position there are no fixed coordinates to expect, so the place before the
        // rotation serves as the reference for the one after it.
        const glm::vec2 place = engine::ui::ScreenRectOf(box).center();
        if (positioned) {
            EXPECT_NEAR(place.x, 120, 0.01);
            EXPECT_NEAR(place.y, 300, 0.01);
        }
        // Two whole clips and the start of a third: the displays fall at about 0, 2 and 4 s, and
        // the extra 0.2 s leave room for the frames spent preparing each clip. With two projects
        // in the catalogue, the third display has to repeat a game.
        StepSeconds(2 * kClipLength + 0.2);
        EXPECT_EQ(Shown("Video,orvoadvideo"), 3);
        EXPECT_EQ(controller.videoAdView.Get(), view);
        // The refill must neither drop the position nor switch it on for a view that had none.
        EXPECT_EQ(view->withPosition, positioned);
        EXPECT_TRUE(view->player->isPlaying());
        const glm::vec2 now = engine::ui::ScreenRectOf(box).center();
        EXPECT_NEAR(now.x, place.x, 0.01);
        EXPECT_NEAR(now.y, place.y, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Placement, VideoViewRotationTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Positioned" : "OwnPlace"; });

TEST_F(ViewRotationTest, NativeVideoIsRefilledAtItsEndWhileTheNextIsReady) {
    auto& controller = Controller({2001, 2002});
    controller.RequestNativeVideoAd();
    ASSERT_TRUE(controller.ShowNativeVideoAd());
    OrvoAdsNativeVideo* view = controller.nativeVideoAdView.Get();
    ASSERT_NE(view, nullptr);
    StepSeconds(kClipLength + 0.2);
    // The native video reports under the native ad's name. No plain native ad is shown here, so
    // both displays belong to this view.
    EXPECT_EQ(Shown("Undefined,orvoadnative"), 2);
    EXPECT_EQ(controller.nativeVideoAdView.Get(), view);
    EXPECT_TRUE(view->player->isPlaying());

    // The second clip is already playing, so the refusal comes only when it ends during the next
    // wait.
    controller.isNativeVideoAdReady = false;
    StepSeconds(kClipLength + 0.2);
    EXPECT_EQ(SaidCount("Native Video Ad either not enabled or not ready!"), 1);
    EXPECT_EQ(Shown("Undefined,orvoadnative"), 2);
    EXPECT_FALSE(view->player->isPlaying()) << "stays on its last frame";
    EXPECT_TRUE(controller.nativeVideoAdView) << "the view stays";
}

// The interstitial pair shares its pictures in the controller: releasing them for one format
// leaves the other's view showing what it was given.
TEST_F(ViewRotationTest, ReleasedTexturesStayWholeOnAViewStillShowingThem) {
    auto& controller = Controller({2001, 2002});
    controller.RequestInterstitialAd();
    ASSERT_TRUE(controller.ShowInterstitialAd());
    OrvoAdsInterstitial* view = controller.interstitialAdView.Get();
    ASSERT_NE(view, nullptr);
    // Releases the other format of the pair while the interstitial is still on screen.
    controller.DestroyAd(AdTypes::INTERSTITIALVIDEO);
    Step();
    // The controller has let go of its own picture, so the view can only be showing one that it
    // holds itself.
    EXPECT_FALSE(controller.interstitialAdImage);
    ASSERT_TRUE(controller.interstitialAdView);
    for (const auto* picture :
         {&view->Components.AdImage, &view->Components.AdBG, &view->Components.Icon}) {
        const Texture& t = (*picture)->texture;
        ASSERT_TRUE(t);
        EXPECT_GT(t->width, 0);
        // Four bytes a pixel, so a 9 by 16 picture needs 576. A picture that was still referenced
        // but had its pixels freed would fail here.
        EXPECT_EQ(t->rgba.size(), static_cast<size_t>(t->width) * t->height * 4);
    }
}

}  // namespace
