// The simulated SDK's test ads drawn in a real window; skipped where there is no display. Each
// test leaves its frame as a PNG in the build directory to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ad_sdk_fixture.h"
#include "platform/core/image.h"
#include "platform/render/window.h"
#include "support/window_pixels.h"

using namespace engine;
using namespace testing_support;
using services::AdBannerSize;

namespace {

// Steps the ad SDK to the wanted state, draws one frame and compares single pixels with the
// expected colours. Positions come from the laid-out views, so a check follows its view if the
// layout moves.
class WindowAdsTest : public services_testing::AdSdkTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"ads test", 540, 960, false}, &why);
        // GTEST_SKIP returns from SetUp, so nothing below runs without a window, and the test body
        // that would dereference it is skipped too.
        if (!window) GTEST_SKIP() << "no window: " << why;
        Application::SetHeadless(false);
        // Something like a game screen beneath.
        ImageBox("Background", canvas, 0, 0, 540, 960)->GetComponent<ui::Image>()->color = kScreen;
        auto* title = Box("Title", canvas, 0, 700, 540, 80)->AddComponent<ui::Text>();
        title->text = "RICOCHET DUEL";
        title->fontSize = 44;
        title->fontStyle = ui::FontStyle::Bold;
        title->alignment = ui::TextAnchor::MiddleCenter;
        Ready();
    }

    Image Frame(const std::string& png) { return DrawFrame(*window, png); }
    static void ExpectNear(glm::ivec3 got, glm::ivec3 want, const char* what) {
        // Four steps per channel are allowed, since drawn colours are rounded and blended.
        testing_support::ExpectNear(got, want, 4, what);
    }
    // Pixels along a row of `r` darker than `below` in every channel: drawn text.
    static int DarkAlong(const Image& img, const ui::Rect& r, int below) {
        return CountAlong(img, r, DarkerThan(below));
    }
    // A path that isn't found gives an empty rectangle instead of a null dereference.
    static ui::Rect RectIn(GameObject* root, const std::string& path) {
        Transform* t = FindPath(root->transform(), path);
        return t ? ui::ScreenRectOf(t->gameObject()) : ui::Rect{};
    }

    const ui::Color kScreen{0.20f, 0.45f, 0.35f, 1.f};
    std::unique_ptr<render::Window> window;
};

TEST_F(WindowAdsTest, BannerIsAWhiteLabelledStrip) {
    for (const auto& [size, png] : {std::pair{AdBannerSize::Banner, "ads_banner.png"},
                                    std::pair{AdBannerSize::Rectangle, "ads_rectangle.png"}}) {
        SCOPED_TRACE(png);
        // Notes from the first size must not answer the wait for the second size's BannerLoaded.
        notes.clear();
        sdk->LoadBanner(size, services::kAdBannerBottom);
        ASSERT_TRUE(StepUntil("BannerLoaded", 2));
        sdk->DisplayBanner();
        const Image img = Frame(png);
        ASSERT_EQ(img.width, 540);
        const ui::Rect strip = ui::ScreenRectOf(sdk->bannerStrip());
        const ui::Rect badge = RectIn(sdk->bannerView(), "Strip/Badge");
        // Six pixels in from the right and bottom edges, clear of the badge, the text and the
        // border.
        ExpectNear(PixelAt(img, {strip.xMax() - 6, strip.yMin() + 6}), {255, 255, 255}, "face");
        // The strip's first column is its border, hence a colour other than the face.
        ExpectNear(PixelAt(img, {strip.xMin(), strip.center().y}), {194, 199, 212}, "edge");
        ExpectNear(PixelAt(img, {badge.xMin() + 10, badge.center().y}), {255, 204, 64}, "badge");
        // Text is tested by counting dark pixels along a row, which holds up better than comparing
        // the shapes of letters.
        EXPECT_GT(DarkAlong(img, RectIn(sdk->bannerView(), "Strip/Badge/Label"), 120), 10)
            << "the badge's label";
        EXPECT_GT(DarkAlong(img, RectIn(sdk->bannerView(), "Strip/Text"), 160), 20)
            << "the banner's line";
        // Beside the banner the game shows as it was.
        ExpectNear(PixelAt(img, {strip.xMin() - 20, strip.center().y}), Rgb(kScreen),
                   "screen beside it");
        // The banner is removed and a frame stepped before the next size is loaded, so the two
        // never share the screen.
        sdk->DestroyBanner();
        Step();
    }
}

TEST_F(WindowAdsTest, FullScreenAdsCoverTheGameWithACloseButton) {
    for (const auto& [rewarded, png] :
         {std::pair{false, "ads_interstitial.png"}, std::pair{true, "ads_rewarded.png"}}) {
        SCOPED_TRACE(png);
        notes.clear();
        if (rewarded) {
            sdk->ShowRewardedVideo();
            // The rewarded ad is looked at two seconds in, when its countdown and progress bar are
            // both partly through.
            StepSeconds(2);
        } else {
            sdk->LoadInterstitial();
            ASSERT_TRUE(StepUntil("InterstitialReady", 2));
            sdk->ShowInterstitial();
            Step();
        }
        ASSERT_NE(sdk->fullScreenView(), nullptr);
        const Image img = Frame(png);
        GameObject* root = sdk->fullScreenView();
        // The corner showed the game's green before, so this dark colour proves that the ad covers
        // the whole screen up to its edge.
        ExpectNear(PixelAt(img, {6, 6}), {15, 18, 26}, "backdrop");
        const ui::Rect card = RectIn(root, "Card");
        ExpectNear(PixelAt(img, {card.xMin() + 12, card.center().y}), {255, 255, 255}, "card");
        EXPECT_GT(DarkAlong(img, RectIn(root, "Card/Title"), 100), 40) << "the title";
        const ui::Rect close = RectIn(root, "Close");
        // A light ring on the dark page, a white cross in it.
        const glm::ivec3 ring = PixelAt(img, {close.xMin() + 8, close.center().y});
        // The backdrop's red is about 15, so anything above 40 means the ring was drawn over it.
        EXPECT_GT(ring.r, 40);
        const glm::ivec3 cross = PixelAt(img, close.center());
        // The smallest channel is compared, so a bright but coloured pixel would not pass for
        // white.
        EXPECT_GT(std::min({cross.r, cross.g, cross.b}), 200);
        if (rewarded) {
            EXPECT_EQ(sdk->countdownText(), "Reward in 3 s");
            EXPECT_GT(DarkAlong(img, RectIn(root, "Card/Countdown"), 100), 20);
            // Two seconds played and three to go make 2 / 5 = 40 % of the bar. The sample at 30 %
            // is therefore in the played part and the one at 60 % in the rest.
            const ui::Rect bar = RectIn(root, "Card/Progress");
            ExpectNear(PixelAt(img, {bar.xMin() + bar.width * 0.3f, bar.center().y}),
                       {255, 204, 64}, "played");
            ExpectNear(PixelAt(img, {bar.xMin() + bar.width * 0.6f, bar.center().y}),
                       {227, 230, 237}, "still to play");
        }
        // The ad must be closed before the next pass, which shows another full-screen one.
        TapClose();
        Step();
    }
}

}  // namespace
