// The fills with a position put the ad's frame where the caller asks, in screen pixels, and show
// the same creative as the plain fill.
#include <gmock/gmock.h>

#include "house_ad_view_fixture.h"
#include "platform/ui/screen.h"

using namespace house_ad_test;

namespace {

// Places the native, native video and video ads at a given point and measures where their frame
// ends up on the screen. One test body serves the three formats: it builds the ad, finds which
// view it carries, calls that view's positioned fill and then compares the frame's centre with the
// requested point. The screen size is changed before the ad is built and put back after each test.
class PositioningTest : public HouseAdViewTest, public testing::WithParamInterface<AdTypes> {
  protected:
    // The resolution is set through a static call and would otherwise carry over into later tests.
    void TearDown() override {
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth,
                                      engine::Screen::kDefaultHeight);
    }
};

// The screen is twice the canvas' reference size, so canvas units are not pixels.
TEST_P(PositioningTest, FrameIsCentredOnThePointAndShowsTheCreative) {
    engine::Screen::SetResolution(1080, 1920);
    const Texture icon = Picture(8, 8), image = Picture(16, 9);
    engine::GameObject* ad = screens::BuildHouseAd(GetParam(), Orientation::Portrait);
    // The frame is the first child of the ad's root; the root itself is not what gets measured.
    engine::GameObject* frame = ad->transform()->GetChild(0)->gameObject();
    // Stays null when the ad carries none of the three views, which the assertion after the
    // branches reports.
    const engine::ui::UIRect* placed = nullptr;
    if (auto* v = ad->GetComponent<OrvoAdsNative>()) {
        v->CreateAdWithPosition(adloom->_OrvoAds, 300, 1400, "Pebble Rush", "Skip!",
                                "https://example.com/p", icon, image);
        placed = v->NativeObject.Get();
        EXPECT_EQ(v->Components.Icon->texture, icon);
        EXPECT_EQ(v->Components.AdImage->texture, image);
    } else if (auto* v = ad->GetComponent<OrvoAdsNativeVideo>()) {
        // The order of the arguments differs between the views: here the video comes before the
        // store link, and in the video view it comes before the name as well.
        v->CreateAdWithPosition(adloom->_OrvoAds, 300, 1400, "Pebble Rush", "Skip!",
                                Creative("2001/video.mp4"), "https://example.com/p", icon);
        placed = v->NativeObject.Get();
        EXPECT_EQ(v->Components.Icon->texture, icon);
    } else if (auto* v = ad->GetComponent<OrvoAdsVideo>()) {
        v->CreateAdWithPosition(300, 1400, Creative("2001/video.mp4"), "Pebble Rush",
                                "https://example.com/p", adloom->_OrvoAds);
        placed = v->VideoObject.Get();
        // The view also has to remember the point, not only move there once.
        EXPECT_TRUE(v->withPosition);
        EXPECT_EQ(v->Pos, glm::vec2(300, 1400));
        EXPECT_EQ(v->AppName->text, "Pebble Rush");
    }
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject(), frame);
    // Measured in screen pixels. With two pixels to a canvas unit, a fill that took 300 for canvas
    // units would cover 600 pixels and miss the point.
    const glm::vec2 centre = engine::ui::ScreenRectOf(frame).center();
    EXPECT_NEAR(centre.x, 300, 0.01);
    EXPECT_NEAR(centre.y, 1400, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Views, PositioningTest,
                         testing::Values(AdTypes::NATIVE, AdTypes::NATIVEVIDEO, AdTypes::VIDEO),
                         [](const auto& info) {
                             // The format's name becomes part of the test's name, so it must be
                             // unique within the suite and consist of letters, digits or
                             // underscores.
                             return std::string(Quillmark::Shared::ToString(info.param));
                         });

}  // namespace
