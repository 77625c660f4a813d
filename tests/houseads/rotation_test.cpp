// Which project and which file each request of a format prepares: the seven shuffled lists,
// their shared seed, the wrap-around and the per-project positions shared between formats.
#include <gmock/gmock.h>

#include <map>
#include <numeric>
#include <set>

#include "house_ads_fixture.h"
#include "houseads/list_shuffle.h"
#include "platform/core/core.h"

using namespace house_test;
using Quillmark::OrvoAds::OrvoAds;
using Quillmark::OrvoAds::Shuffle;
using Quillmark::Shared::AdTypes;

namespace {

constexpr double kQuarter = 0.25;

// Shuffle works in place, so the list is taken by value and the caller's copy stays usable as the
// starting order for another seed.
std::vector<int32_t> Shuffled(std::vector<int32_t> list, int32_t seed) {
    Shuffle(list, seed);
    return list;
}

// The rotation tests below recompute expected orders from seeds, which only works if equal input
// and seed give an equal result. Lists of zero and one element must pass through unchanged.
TEST(ShuffleTest, TheSameSeedGivesTheSamePermutation) {
    std::vector<int32_t> base(12);
    std::iota(base.begin(), base.end(), 0);
    const auto a = Shuffled(base, 7);
    EXPECT_EQ(a, Shuffled(base, 7));
    EXPECT_NE(a, Shuffled(base, 8));
    EXPECT_NE(a, base);
    // Comparing orders alone would not notice a lost or doubled entry; this does.
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));
    std::vector<int32_t> empty;
    Shuffle(empty, 1);
    std::vector<int32_t> one{5};
    Shuffle(one, 1);
    EXPECT_EQ(one, std::vector<int32_t>{5});
}

class FormatRotationTest : public HouseAdsTest {
  protected:
    // Games 40, 41 and 42 with every creative, 43 with an icon only, 44 with a video only; all
    // cached, so every request completes inside its call.
    OrvoAds* Rotating() {
        // The lists hold positions in adData, not project ids: 40, 41, 42, 43 and 44 become 0 to 4
        // in the order they are added here.
        PromoFixture f;
        f.FullGame(40, "Forty");
        f.FullGame(41, "Forty-one");
        f.FullGame(42, "Forty-two");
        f.Game(43, "Forty-three")["Creatives"].push_back(PromoFixture::Creative(1, "43/i.png"));
        f.CopyFile("43/i.png", "2002/icon.png");
        f.Game(44, "Forty-four")["Creatives"].push_back(PromoFixture::Creative(4, "44/v.mp4"));
        f.CopyFile("44/v.mp4", "2003/video.mp4");
        Serve(f);
        // Has to come before Started. With files missing, the requests would still be waiting for
        // downloads when the tests begin to count.
        PreCache();
        return Started();
    }
};

// The seeds run from 0 for icons to 6 for native videos, so seedValue ends at 6, the last one
// used. Eligibility shows in the lists: game 43 at position 3 has an icon and appears under icon
// and banner only, while game 44 at position 4 appears under video only.
TEST_F(FormatRotationTest, TheStartShufflesEachListWithItsOwnSeedAndTakesItsFirstPosition) {
    OrvoAds* orvo = Rotating();
    EXPECT_EQ(orvo->seedValue, 6);
    EXPECT_EQ(orvo->IconAds, Shuffled({0, 1, 2, 3}, 0));
    EXPECT_EQ(orvo->BannerAds, Shuffled({0, 1, 2, 3}, 1));
    EXPECT_EQ(orvo->InterstitialAds, Shuffled({0, 1, 2}, 2));
    EXPECT_EQ(orvo->InterstitialVideoAds, Shuffled({0, 1, 2}, 3));
    EXPECT_EQ(orvo->VideoAds, Shuffled({0, 1, 2, 4}, 4));
    EXPECT_EQ(orvo->NativeAds, Shuffled({0, 1, 2}, 5));
    EXPECT_EQ(orvo->NativeVideoAds, Shuffled({0, 1, 2}, 6));
    for (int32_t c : {orvo->currentIcon, orvo->currentBanner, orvo->currentInterstitial,
                      orvo->currentInterstitialVideo, orvo->currentVideo, orvo->currentNative,
                      orvo->currentNativeVideo})
        EXPECT_EQ(c, 0);
}

// Shows one format again and again, a frame apart, and names the game each show displayed (the
// interstitials stack: the newest view is the last one).
struct FormatRun {
    const char* name;
    std::function<void(OrvoAds&)> show;
    std::function<std::string()> shownName;
    // How many games have the files this format needs, which is also the length of its list and
    // therefore of one cycle.
    size_t eligible;
};

// Within a cycle no game may repeat or be left out. The order may change from cycle to cycle,
// because the list is reshuffled when it wraps.
TEST_F(FormatRotationTest, EachFormatShowsEveryEligibleGameOncePerCycle) {
    OrvoAds* orvo = Rotating();
    // Gives an empty name when no view exists, which the count("") check below turns into a
    // failure.
    const auto last = [](auto views) { return views.empty() ? "" : views.back()->appName; };
    const std::vector<FormatRun> runs = {
        {"icon", [](OrvoAds& o) { o.ShowIconAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsIcon>(true)); }, 4},
        {"banner", [](OrvoAds& o) { o.ShowBannerAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsBanner>(true)); }, 4},
        {"interstitial", [](OrvoAds& o) { o.ShowInterstitialAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsInterstitial>(true)); }, 3},
        {"interstitial video", [](OrvoAds& o) { o.ShowInterstitialVideoAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsInterstitialVideo>(true)); }, 3},
        {"native", [](OrvoAds& o) { o.ShowNativeAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsNative>(true)); }, 3},
        {"native video", [](OrvoAds& o) { o.ShowNativeVideoAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsNativeVideo>(true)); }, 3},
        {"video", [](OrvoAds& o) { o.ShowVideoAd(); },
         [&] { return last(engine::FindObjectsOfType<OrvoAdsVideo>(true)); }, 4},
    };
    for (const auto& run : runs) {
        std::vector<std::string> shown;
        // For icons that is 12 shows, later cut into positions 0 to 3, 4 to 7 and 8 to 11.
        for (size_t i = 0; i < 3 * run.eligible; ++i) {
            run.show(*orvo);
            Step(1, kQuarter);
            shown.push_back(run.shownName());
        }
        for (size_t cycle = 0; cycle < 3; ++cycle) {
            const std::set<std::string> names(shown.begin() + cycle * run.eligible,
                                              shown.begin() + (cycle + 1) * run.eligible);
            // As many different names as shows in the slice means that each eligible game came up
            // exactly once.
            EXPECT_EQ(names.size(), run.eligible) << run.name << " cycle " << cycle;
            EXPECT_EQ(names.count(""), 0u) << run.name;
        }
    }
    EXPECT_FALSE(Said("not ready"));
}

// The seed is not kept per list: whichever list wraps next takes the next value. The expected
// orders therefore depend on the order of the requests in this test.
TEST_F(FormatRotationTest, OneSeedCounterServesEveryListInTheOrderTheyWrap) {
    OrvoAds* orvo = Rotating();
    // The interstitial list (three games) wraps first: seed 7.
    std::vector<int32_t> before = orvo->InterstitialAds;
    std::vector<int32_t> projects;
    for (int i = 0; i < 2; ++i) {
        orvo->RequestInterstitialAd();
        projects.push_back(orvo->adData[orvo->InterstitialAds[orvo->currentInterstitial]].project);
    }
    EXPECT_EQ(orvo->seedValue, 6);
    EXPECT_EQ(orvo->currentInterstitial, 2);
    // The start took position 0 and the two requests above took 1 and 2. This one runs past the
    // end of three entries, so the seed goes to 7 and the position returns to 0.
    orvo->RequestInterstitialAd();
    EXPECT_EQ(orvo->seedValue, 7);
    EXPECT_EQ(orvo->currentInterstitial, 0);
    EXPECT_EQ(orvo->InterstitialAds, Shuffled(before, 7));
    EXPECT_TRUE(orvo->isInterstitialAdReady);
    // Then the icon list (four games): seed 8.
    before = orvo->IconAds;
    // Positions 1, 2 and 3 are still inside the list of four, so the seed stays at 7 until the
    // fourth request.
    for (int i = 0; i < 3; ++i) orvo->RequestIconAd();
    EXPECT_EQ(orvo->seedValue, 7);
    orvo->RequestIconAd();
    EXPECT_EQ(orvo->seedValue, 8);
    EXPECT_EQ(orvo->IconAds, Shuffled(before, 8));
}

// With one entry, every step forward runs past the end. Each show requests its successor, so three
// shows move the seed from 6 through 7 and 8 to 9 while the position stays 0.
TEST_F(FormatRotationTest, AFormatWithOneGameReshufflesOnEveryRequest) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    PreCache();
    OrvoAds* orvo = Started();
    EXPECT_EQ(orvo->seedValue, 6);
    for (int i = 1; i <= 3; ++i) {
        orvo->ShowBannerAd();
        EXPECT_EQ(orvo->seedValue, 6 + i);
        EXPECT_EQ(orvo->currentBanner, 0);
        EXPECT_TRUE(orvo->isBannerAdReady);
    }
    // A value without a house-ad format changes nothing.
    orvo->AdRequestHandler(AdTypes::REWARDED);
    orvo->AdRequestCompleted(AdTypes::REWARDED, 1);
    EXPECT_EQ(orvo->seedValue, 9);
}

// The positions belong to the game, not to the format, so a request by one format changes what
// another shows next. With two images and two videos, each position alternates between 0 and 1.
TEST_F(FormatRotationTest, ImagesAndVideosOfAGameAreSharedBetweenFormatsAndWrapAround) {
    PromoFixture f;
    auto& game = f.FullGame(40, "Forty");  // landscape image A, then portrait image B
    game["Creatives"].push_back(PromoFixture::Creative(7, "40/second_video.mp4"));
    f.CopyFile("40/second_video.mp4", "2002/interstitial_video.mp4");
    Serve(f);
    PreCache();
    OrvoAds* orvo = Started();
    // A reference into adData, so the counters read through it follow every later request.
    const Quillmark::OrvoAds::AdData& e = orvo->adData[0];
    // At start the interstitial took A, the interstitial video B, the native A again.
    EXPECT_EQ(e.interstitialFileCounter, 0);
    EXPECT_EQ(e.interstitialVideoCounter, 1) << "interstitial video, then native video";

    // Each show displays the image at the game's current position, then advances it.
    const auto shownIsLandscape = [&] {
        // Shown interstitials stack up, so the newest view is the last. Comparing width with
        // height tells A from B without looking at pixels.
        const auto& views = engine::FindObjectsOfType<OrvoAdsInterstitial>(true);
        const auto& picture = views.back()->Components.AdImage->texture;
        return picture->width > picture->height;
    };
    // The position is 0, so A is shown and the following request moves it to 1. The native ad then
    // shows B and wraps the position to 0, which brings A back for the next interstitial.
    ASSERT_TRUE(orvo->ShowInterstitialAd());
    EXPECT_TRUE(shownIsLandscape()) << "A";
    ASSERT_TRUE(orvo->ShowNativeAd());
    OrvoAdsNative* native = engine::FindObjectsOfType<OrvoAdsNative>(true).back();
    EXPECT_LT(native->Components.AdImage->texture->width,
              native->Components.AdImage->texture->height)
        << "B: the interstitial request had moved on";
    ASSERT_TRUE(orvo->ShowInterstitialAd());
    EXPECT_TRUE(shownIsLandscape()) << "A again";

    // An interstitial-video request moves both positions, a native-video request only one.
    const int32_t image = e.interstitialFileCounter, video = e.interstitialVideoCounter;
    orvo->RequestInterstitialVideoAd();
    EXPECT_NE(e.interstitialFileCounter, image);
    EXPECT_NE(e.interstitialVideoCounter, video);
    const int32_t imageNow = e.interstitialFileCounter;
    orvo->RequestNativeVideoAd();
    EXPECT_EQ(e.interstitialFileCounter, imageNow);
    // Two advances over two videos lead back to the start, so equality with the first value proves
    // that the native-video request moved the position too.
    EXPECT_EQ(e.interstitialVideoCounter, video);
}

// A game without an icon or image can still serve the video format, and nothing else is fetched
// for it.
TEST_F(FormatRotationTest, AVideoRequestFetchesTheVideoAlone) {
    PromoFixture f;
    f.Game(44, "Forty-four")["Creatives"].push_back(PromoFixture::Creative(4, "44/v.mp4"));
    f.CopyFile("44/v.mp4", "2003/video.mp4");
    Serve(f);
    OrvoAds* orvo = Started();
    // One frame writes the file and four quarter steps complete the second of waiting.
    Step(5, kQuarter);
    EXPECT_TRUE(orvo->isVideoAdReady);
    // Compared as a list and not as a set, so fetching the same video twice would fail as well.
    EXPECT_EQ(Downloads(), std::vector<std::string>{"44/v.mp4"});
}

}  // namespace
