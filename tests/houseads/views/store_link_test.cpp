// Every view reports its display when filled, and its download button opens the promoted game's
// store page and reports one click, however often the view was filled.
#include <gmock/gmock.h>

#include "house_ad_view_fixture.h"

using namespace house_ad_test;
using engine::GameObject;

namespace {

// Fills each kind of view, taps its download button and compares the recorded links and analytics
// events with what the format should report. Fill() hides the differences between the views: it
// finds the one on the ad, calls its fill and returns the button to tap. The parameterised test
// fills twice and taps once, so a handler left over from the first fill would show up as a second
// link or click. A last test does the same with a banner after the controller is gone.
struct LinkCase {
    AdTypes format;
    const char* reported;  // the format and network name in the analytics event
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.reported; }
};

// The reported format is not always the view's own: the icon counts as a banner, and the
// interstitial video as an interstitial told apart by its network name.
const LinkCase kLinkCases[] = {
    {AdTypes::ICON, "Banner,orvoadicon"},
    {AdTypes::BANNER, "Banner,orvoadbanner"},
    {AdTypes::INTERSTITIAL, "Interstitial,orvoadinterstitial"},
    {AdTypes::INTERSTITIALVIDEO, "Interstitial,orvoadinterstitialvideo"},
    {AdTypes::NATIVE, "Undefined,orvoadnative"},
    // The native video reports itself as a native ad.
    {AdTypes::NATIVEVIDEO, "Undefined,orvoadnative"},
    {AdTypes::VIDEO, "Video,orvoadvideo"},
};

class StoreLinkTest : public HouseAdViewTest, public testing::WithParamInterface<LinkCase> {
  protected:
    // Fills the view as the controller does; returns its download button.
    GameObject* Fill(GameObject* ad, const std::string& name, const std::string& url) {
        const Texture icon = Picture(8, 8), image = Picture(16, 9);
        // Differs from the name, so a view that reported the promo text in place of the name would
        // fail the comparison of events.
        const std::string promo = "Promo of " + name;
        auto* controller = adloom->_OrvoAds;
        // An ad is expected to carry one of these views, and the first match decides. Each fill
        // has its own order of arguments, and several are neighbouring strings that the compiler
        // would let you swap unnoticed.
        if (auto* v = ad->GetComponent<OrvoAdsIcon>()) {
            v->CreateAd(controller, name, url, icon);
            return v->Components.DownloadBtn->gameObject();
        }
        if (auto* v = ad->GetComponent<OrvoAdsBanner>()) {
            // The only fill here that is not handed the controller.
            v->CreateAd(icon, name, promo, url);
            return v->Components.DownloadBtn->gameObject();
        }
        if (auto* v = ad->GetComponent<OrvoAdsInterstitial>()) {
            v->CreateAd(name, promo, url, controller, icon, image);
            return v->Components.DownloadBtn->gameObject();
        }
        if (auto* v = ad->GetComponent<OrvoAdsInterstitialVideo>()) {
            v->CreateAd(name, promo, url, Creative("2001/interstitial_video.mp4"), controller, icon,
                        image);
            return v->Components.DownloadBtn->gameObject();
        }
        if (auto* v = ad->GetComponent<OrvoAdsNative>()) {
            v->CreateAd(controller, name, promo, url, icon, image);
            return v->Components.DownloadBtn->gameObject();
        }
        if (auto* v = ad->GetComponent<OrvoAdsNativeVideo>()) {
            v->CreateAd(controller, name, promo, Creative("2001/video.mp4"), url, icon);
            return v->Components.DownloadBtn->gameObject();
        }
        if (auto* v = ad->GetComponent<OrvoAdsVideo>()) {
            v->CreateAd(Creative("2001/video.mp4"), name, url, controller);
            // For this view the button is looked up among the ad's children instead of through its
            // components.
            return ad->GetComponentInChildren<engine::ui::Button>()->gameObject();
        }
        // A format without a branch fails here, and the null result then stops Tap() at its own
        // assertion.
        ADD_FAILURE() << "no view on " << ad->name();
        return nullptr;
    }
};

TEST_P(StoreLinkTest, RefilledViewOpensTheLatestLinkOnceAndReportsOneClick) {
    const LinkCase& c = GetParam();
    GameObject* ad = screens::BuildHouseAd(c.format, Orientation::Portrait);
    // The button from the first fill is not needed; the tap goes to the one returned after the
    // second.
    Fill(ad, "Pebble Rush", "https://play.google.com/store/apps/details?id=pebble");
    Step();
    GameObject* download =
        Fill(ad, "Tile Tactics", "https://play.google.com/store/apps/details?id=tile");
    Step();
    // For the icon this gives "Ad(Show,Banner,orvoadicon," and the game's name with a closing
    // bracket completes the event.
    const std::string show = std::string("Ad(Show,") + c.reported + ",";
    EXPECT_THAT(analytics->events,
                testing::ElementsAre(show + "Pebble Rush)", show + "Tile Tactics)"))
        << "one display a fill";

    // Only the events are cleared, so the click can be checked alone. The opener's list is left as
    // it is, and a link opened by a mere fill would fail the test too.
    analytics->events.clear();
    Tap(download);
    EXPECT_THAT(opener->opened,
                testing::ElementsAre("https://play.google.com/store/apps/details?id=tile"));
    EXPECT_THAT(analytics->events,
                testing::ElementsAre(std::string("Ad(Clicked,") + c.reported + ",Tile Tactics)"));
}

INSTANTIATE_TEST_SUITE_P(Views, StoreLinkTest, testing::ValuesIn(kLinkCases));

TEST_F(HouseAdViewTest, WithoutTheMediationControllerTheLinkStillOpensAndNothingIsReported) {
    engine::Destroy(adloom->gameObject());
    // The destruction needs a frame to take effect, and the assertion below makes sure that the
    // shared instance is really gone before the banner is filled.
    Step();
    ASSERT_FALSE(Quillmark::Adloom::Adloom::Instance);
    auto* banner = Build<OrvoAdsBanner>(AdTypes::BANNER);
    // The banner suits this test because its fill takes no controller; adloom points to a
    // destroyed object by now and must not be used.
    banner->CreateAd(Picture(8, 8), "Pebble Rush", "Skip!", "https://example.com/pebble");
    Step();
    Tap(banner->Components.DownloadBtn);
    EXPECT_THAT(opener->opened, testing::ElementsAre("https://example.com/pebble"));
    // Covers the display as well as the click, since the list was last cleared when the fixture
    // was built.
    EXPECT_THAT(analytics->events, testing::IsEmpty());
}

}  // namespace
