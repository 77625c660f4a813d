// The simulated SDK's test ads drawn in a real window; skipped where there is no display. Each
// test leaves its frame as a PNG in the build directory to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ad_sdk_fixture.h"
#include "platform/core/image.h"
#include "platform/render/window.h"

using namespace engine;
using services::AdBannerSize;

namespace {

class WindowAdsTest : public services_testing::AdSdkTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"ads test", 540, 960, false}, &why);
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

    Image Frame(const std::string& png) {
        window->PumpEvents();
        window->Render();
        Image img = window->ReadPixels();
        WritePng(std::string(RICOCHET_BINARY_DIR) + "/" + png, img);
        return img;
    }
    // A pixel by bottom-left coordinates, as the UI places things.
    static glm::ivec3 Pixel(const Image& img, glm::vec2 at) {
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        const uint8_t* p = &img.rgba[static_cast<size_t>((img.height - 1 - y) * img.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(glm::ivec3 got, glm::ivec3 want, const char* what) {
        const glm::ivec3 d = glm::abs(got - want);
        EXPECT_LE(std::max({d.r, d.g, d.b}), 4)
            << what << ": got " << got.r << "," << got.g << "," << got.b << " want " << want.r
            << "," << want.g << "," << want.b;
    }
    // Pixels along a row of `r` darker than `below` in every channel: drawn text.
    static int DarkAlong(const Image& img, const ui::Rect& r, int below) {
        int dark = 0;
        for (float x = r.xMin(); x < r.xMax(); x += 1) {
            const glm::ivec3 p = Pixel(img, {x, r.center().y});
            dark += std::max({p.r, p.g, p.b}) < below;
        }
        return dark;
    }
    ui::Rect RectIn(GameObject* root, const std::string& path) {
        Transform* t = root->transform();
        size_t start = 0;
        while (t) {
            const size_t end = path.find('/', start);
            t = t->Find(path.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return t ? ui::ScreenRectOf(t->gameObject()) : ui::Rect{};
    }

    const ui::Color kScreen{0.20f, 0.45f, 0.35f, 1.f};
    std::unique_ptr<render::Window> window;
};

TEST_F(WindowAdsTest, BannerIsAWhiteLabelledStrip) {
    for (const auto& [size, png] : {std::pair{AdBannerSize::Banner, "ads_banner.png"},
                                    std::pair{AdBannerSize::Rectangle, "ads_rectangle.png"}}) {
        SCOPED_TRACE(png);
        notes.clear();
        sdk->LoadBanner(size, services::kAdBannerBottom);
        ASSERT_TRUE(StepUntil("BannerLoaded", 2));
        sdk->DisplayBanner();
        const Image img = Frame(png);
        ASSERT_EQ(img.width, 540);
        const ui::Rect strip = ui::ScreenRectOf(sdk->bannerStrip());
        const ui::Rect badge = RectIn(sdk->bannerView(), "Strip/Badge");
        ExpectNear(Pixel(img, {strip.xMax() - 6, strip.yMin() + 6}), {255, 255, 255}, "face");
        ExpectNear(Pixel(img, {strip.xMin(), strip.center().y}), {194, 199, 212}, "edge");
        ExpectNear(Pixel(img, {badge.xMin() + 10, badge.center().y}), {255, 204, 64}, "badge");
        EXPECT_GT(DarkAlong(img, RectIn(sdk->bannerView(), "Strip/Badge/Label"), 120), 10)
            << "the badge's label";
        EXPECT_GT(DarkAlong(img, RectIn(sdk->bannerView(), "Strip/Text"), 160), 20)
            << "the banner's line";
        // Beside the banner the game shows as it was.
        ExpectNear(Pixel(img, {strip.xMin() - 20, strip.center().y}),
                   glm::ivec3(glm::round(glm::vec3(kScreen) * 255.f)), "screen beside it");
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
        ExpectNear(Pixel(img, {6, 6}), {15, 18, 26}, "backdrop");
        const ui::Rect card = RectIn(root, "Card");
        ExpectNear(Pixel(img, {card.xMin() + 12, card.center().y}), {255, 255, 255}, "card");
        EXPECT_GT(DarkAlong(img, RectIn(root, "Card/Title"), 100), 40) << "the title";
        const ui::Rect close = RectIn(root, "Close");
        // A light ring on the dark page, a white cross in it.
        const glm::ivec3 ring = Pixel(img, {close.xMin() + 8, close.center().y});
        EXPECT_GT(ring.r, 40);
        const glm::ivec3 cross = Pixel(img, close.center());
        EXPECT_GT(std::min({cross.r, cross.g, cross.b}), 200);
        if (rewarded) {
            EXPECT_EQ(sdk->countdownText(), "Reward in 3 s");
            EXPECT_GT(DarkAlong(img, RectIn(root, "Card/Countdown"), 100), 20);
            const ui::Rect bar = RectIn(root, "Card/Progress");
            ExpectNear(Pixel(img, {bar.xMin() + bar.width * 0.3f, bar.center().y}), {255, 204, 64},
                       "played");
            ExpectNear(Pixel(img, {bar.xMin() + bar.width * 0.6f, bar.center().y}), {227, 230, 237},
                       "still to play");
        }
        TapClose();
        Step();
    }
}

}  // namespace
