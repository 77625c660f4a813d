// The house-ad templates: found by orientation and format, carrying their view with every widget
// it fills, laid out on the screen; and each format drawn in a real window over the main menu
// with the development server's creatives (skipped where there is no display), its frame left as
// a PNG in the build directory to look at.
#include "game/screens/house_ad_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "game/screens/main_menu_screen.h"
#include "game/screens/screen_canvas.h"
#include "houseads/views/orvo_ads_views.h"
#include "platform/core/image.h"
#include "platform/core/resources.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_rect.h"
#include "support/kit_fixture.h"
#include "support/window_pixels.h"

using namespace engine;
using Quillmark::OrvoAds::OrvoAdData;
using Quillmark::OrvoAds::Texture;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::Orientation;

namespace {

// Takes the house-ad templates through three stages: loading by path, layout and touch without a
// window, and drawing with real creatives. The formats listed here drive the loops of the tests,
// so a format added to the list is also expected to have a template and a view in both
// orientations. FilledWidgets turns whichever view sits on a template's root into a list of names
// and objects, which the loading and layout tests share. The window tests instead call each view's
// own CreateAd and measure how much of the creative's widget no longer looks like the menu behind
// it.
constexpr AdTypes kFormats[] = {
    AdTypes::ICON,   AdTypes::BANNER,      AdTypes::INTERSTITIAL, AdTypes::INTERSTITIALVIDEO,
    AdTypes::NATIVE, AdTypes::NATIVEVIDEO, AdTypes::VIDEO};

// The widgets a view fills, by name, whichever view it is; empty ones are left out.
std::vector<std::pair<std::string, GameObject*>> FilledWidgets(GameObject* root) {
    std::vector<std::pair<std::string, GameObject*>> out;
    // An unbound reference stays in the list with a null object, which lets the loading test
    // report it by name.
    auto add = [&](const std::string& name, const auto& ref) {
        out.emplace_back(name, ref ? ref->gameObject() : nullptr);
    };
    // Banner, native and interstitial views share one data type, but the background and the close
    // controls are asked for on interstitials alone; listing them elsewhere would demand widgets
    // the test does not expect there.
    auto data = [&](const OrvoAdData& c, bool interstitial) {
        add("Name", c.Name);
        add("PromoText", c.PromoText);
        add("Icon", c.Icon);
        add("AdImage", c.AdImage);
        add("RateStarsFill", c.RateStarsFill);
        add("RateStarsValue", c.RateStarsValue);
        add("DownloadBtn", c.DownloadBtn);
        if (interstitial) {
            add("AdBG", c.AdBG);
            add("CloseBtn", c.CloseBtn);
            add("CloseFill", c.CloseFill);
        }
    };
    // The first view type found on the root decides the branch. A root with none of them gives an
    // empty list, which the loading test takes as a missing view.
    if (auto* v = root->GetComponent<OrvoAdsIcon>()) {
        add("Name", v->Components.Name);
        add("Icon", v->Components.Icon);
        add("RateStarsFill", v->Components.RateStarsFill);
        add("RateStarsValue", v->Components.RateStarsValue);
        add("DownloadBtn", v->Components.DownloadBtn);
    } else if (auto* v = root->GetComponent<OrvoAdsBanner>()) {
        data(v->Components, false);
        // The banner has no main picture.
        out.erase(
            std::find_if(out.begin(), out.end(), [](auto& p) { return p.first == "AdImage"; }));
    } else if (auto* v = root->GetComponent<OrvoAdsInterstitial>()) {
        data(v->Components, true);
    } else if (auto* v = root->GetComponent<OrvoAdsInterstitialVideo>()) {
        data(v->Components, true);
        add("VideoTimer", v->VideoTimer);
        // These are references to game objects, not to components, so they are added directly
        // instead of through the helper, which asks for gameObject().
        out.emplace_back("LoaderPanel", v->LoaderPanel.Get());
        out.emplace_back("ReplayButton", v->ReplayButton.Get());
        add("player", v->player);
    } else if (auto* v = root->GetComponent<OrvoAdsNative>()) {
        data(v->Components, false);
    } else if (auto* v = root->GetComponent<OrvoAdsNativeVideo>()) {
        data(v->Components, false);
        out.emplace_back("LoaderPanel", v->LoaderPanel.Get());
        add("player", v->player);
    } else if (auto* v = root->GetComponent<OrvoAdsVideo>()) {
        add("AppName", v->AppName);
        add("player", v->player);
    }
    return out;
}

class HouseAdTemplatesTest : public testing_support::KitTest {
  protected:
    // The resolution is static and would outlast the test: the layout test ends at 960 x 540, and
    // a later test would otherwise start with that.
    void TearDown() override {
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
};

TEST_F(HouseAdTemplatesTest, EachFormatAndOrientationIsFoundAtItsPath) {
    // Registration has to come before the first LoadTemplate, which looks the templates up by
    // path.
    screens::RegisterHouseAdTemplates();
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        for (AdTypes format : kFormats) {
            const std::string path = screens::HouseAdTemplatePath(o, format);
            SCOPED_TRACE(path);
            auto ref = Resources::LoadTemplate(path);
            ASSERT_TRUE(ref);
            GameObject* ad = Instantiate(ref);
            ASSERT_NE(ad, nullptr);
            auto widgets = FilledWidgets(ad);
            ASSERT_FALSE(widgets.empty()) << "no view on the template's root";
            for (auto& [name, object] : widgets) EXPECT_NE(object, nullptr) << name << " unbound";
        }
    }
    // Spelled-out paths catch a change the loop above cannot see: if registration and lookup both
    // moved to a new path, the loop would still pass.
    EXPECT_EQ(screens::HouseAdTemplatePath(Orientation::Portrait, AdTypes::ICON),
              "Quillmark/Adloom/OrvoAds/Templates/Portrait/IconAd");
    EXPECT_EQ(screens::HouseAdTemplatePath(Orientation::Landscape, AdTypes::INTERSTITIALVIDEO),
              "Quillmark/Adloom/OrvoAds/Templates/Landscape/InterstitialVideoAd");
    EXPECT_EQ(screens::HouseAdTemplatePath(Orientation::Portrait, AdTypes::REWARDED), "");
    EXPECT_FALSE(Resources::LoadTemplate("Quillmark/Adloom/OrvoAds/Templates/Portrait/Rewarded"));
}

// Every widget a view fills lies on the screen of its orientation, large enough to be seen.
TEST_F(HouseAdTemplatesTest, FilledWidgetsLieOnTheScreen) {
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        if (o == Orientation::Portrait)
            Screen::SetResolution(540, 960);
        else
            Screen::SetResolution(960, 540);
        // Built after the resolution is set, so that the bounds are those of the orientation under
        // test.
        const ui::Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
        for (AdTypes format : kFormats) {
            GameObject* ad = screens::BuildHouseAd(format, o);
            SCOPED_TRACE(ad->name() + (o == Orientation::Portrait ? " portrait" : " landscape"));
            for (auto& [name, object] : FilledWidgets(ad)) {
                // A missing widget is already reported by the loading test, and a component bound
                // on the root has the root's own rectangle, which says nothing about the layout
                // inside it.
                if (!object || object == ad) continue;
                const ui::Rect r = ui::ScreenRectOf(object);
                EXPECT_GE(r.width, 10) << name;
                EXPECT_GE(r.height, 10) << name;
                // Half a pixel of slack absorbs rounding in the layout: on the 540 wide screen a
                // right edge at 540.4 passes and one at 540.6 fails.
                EXPECT_TRUE(r.xMin() >= screen.xMin() - 0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                            r.yMin() >= screen.yMin() - 0.5f && r.yMax() <= screen.yMax() + 0.5f)
                    << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            }
            const bool fullScreen =
                format == AdTypes::INTERSTITIAL || format == AdTypes::INTERSTITIALVIDEO;
            // Pages that cover the screen sort on their own order, the other formats on the
            // banners' one.
            EXPECT_EQ(ad->GetComponent<ui::Canvas>()->sortingOrder,
                      fullScreen ? ui::SortingOrder::kFullScreenAds : ui::SortingOrder::kBannerAds);
            Destroy(ad);
        }
    }
}

// A screen's button under a full-screen ad is out of reach wherever the player taps; the ad's
// own controls are not.
TEST_F(HouseAdTemplatesTest, FullScreenPagesTakeEveryTouch) {
    // Without an event system the fed pointer events would reach no button, and a count of zero
    // would prove nothing.
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    GameObject* screen = screens::CreateScreenCanvas("Screen", ui::SortingOrder::kScreens);
    int pressed = 0;
    // An inset of zero stretches the button over the whole canvas, so each of the tapped points
    // would press it if the ad let the touch through.
    ui::CreateButton(screen, "Under", ui::Inset(0), {}, "").button->onClick.AddListener([&] {
        ++pressed;
    });
    // Down and up are fed in separate steps, so that the press is seen in one frame and the
    // release in the next, as with a finger.
    auto tap = [&](glm::vec2 at) {
        Input::FeedPointer({PointerEventType::Down, at});
        Step();
        Input::FeedPointer({PointerEventType::Up, at});
        Step();
    };
    // Two opposite corners three pixels in, the centre and two points near the sides: a gap along
    // the edge of the page would show up here.
    const glm::vec2 points[] = {{3, 3}, {537, 957}, {270, 480}, {10, 600}, {530, 300}};
    for (AdTypes format : {AdTypes::INTERSTITIAL, AdTypes::INTERSTITIALVIDEO}) {
        GameObject* ad = screens::BuildHouseAd(format, Orientation::Portrait);
        SCOPED_TRACE(ad->name());
        for (glm::vec2 at : points) tap(at);
        EXPECT_EQ(pressed, 0);
        Destroy(ad);
        Step();
        // The same point now has to press the button, which proves that the zero above came from
        // the page and not from a button that never worked.
        tap(points[0]);
        EXPECT_EQ(pressed, 1) << "the screen answers again once the ad is gone";
        // Back to zero, or the second format would begin with the first one's press.
        pressed = 0;
    }
}

// ---- in a window ---------------------------------------------------------------------------

std::string Creative(const std::string& name) {
    // The path starts at the source directory fixed at build time, so the tests find the creatives
    // from any working directory.
    return std::string(RICOCHET_SOURCE_DIR "/resources/devserver/ads/") + name;
}

// A picture that cannot be decoded comes back as null; the assertion in SetUp then fails and the
// test body does not run.
Texture Decode(const std::string& name) {
    std::ifstream in(Creative(name), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto image = DecodeImage(bytes.data(), bytes.size());
    return image ? std::make_shared<const Image>(std::move(*image)) : nullptr;
}

// Runs its test once for each orientation. The window, the menu and the decoded pictures are made
// anew for each run, and the formats within a run share them.
class HouseAdWindowTest : public testing_support::KitTest,
                          public testing::WithParamInterface<Orientation> {
  protected:
    void SetUp() override {
        portrait = GetParam() == Orientation::Portrait;
        const int w = portrait ? 540 : 960, h = portrait ? 960 : 540;
        std::string why;
        window = render::Window::Open({"house ads", w, h, false}, &why);
        if (!window) GTEST_SKIP() << "no window: " << why;
        // A display smaller than the window would leave part of the frame undrawn.
        if (window->width() != w || window->height() != h)
            GTEST_SKIP() << "the display gives " << window->width() << "x" << window->height();
        // Comes after both skips, once a window of the right size is there. TearDown runs after a
        // skip as well and puts the flag back for the tests that follow.
        Application::SetHeadless(false);
        // The menu is what the ads are drawn over, and its backdrop is the colour Covered compares
        // with.
        screens::BuildMainMenuScreen();
        icon = Decode("2001/icon.png");
        picture =
            Decode(portrait ? "2001/interstitial_portrait.jpg" : "2001/interstitial_landscape.jpg");
        // The native format gets the landscape picture in both orientations; in the landscape run
        // it has the same content as the main picture.
        wide = Decode("2001/interstitial_landscape.jpg");
        ASSERT_TRUE(icon && picture && wide);
    }
    void TearDown() override { Application::SetHeadless(true); }

    // Renders until `ready` (a video has started) or two seconds have passed, then a little more.
    Image Frame(
        const std::string& png, const std::function<bool()>& ready = [] { return true; }) {
        // The limit is real time, not engine time, and the loop sleeps between steps to give the
        // video time to start. Running out of time is no failure here: the caller checks the
        // player afterwards.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!ready() && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Step(40);
        return testing_support::DrawFrame(*window, png);
    }
    // Pixels of the frame inside a widget that differ from the main menu's backdrop.
    static double Covered(const Image& img, const ui::Rect& r) {
        long n = 0, total = 0;
        // Keeps two pixels away from the edges and looks at every third pixel each way. A widget
        // from 0 to 100 is read at 2, 5 and so on up to 95, which makes 32 columns.
        for (int y = int(r.yMin()) + 2; y < int(r.yMax()) - 2; y += 3)
            for (int x = int(r.xMin()) + 2; x < int(r.xMax()) - 2; x += 3) {
                const glm::ivec3 p = testing_support::PixelAt(img, x, y);
                ++total;
                // The comparison binds before the addition, so each differing pixel adds one. The
                // backdrop is (18, 20, 31): a pixel of (26, 28, 39) is 24 away in sum and still
                // counts as backdrop, (27, 28, 39) is 25 away and counts as covered.
                n += std::abs(p.r - 18) + std::abs(p.g - 20) + std::abs(p.b - 31) > 24;
            }
        // A widget too small to hold a sample gives 0, which fails the caller's check instead of
        // dividing by zero.
        return total ? double(n) / total : 0;
    }

    std::unique_ptr<render::Window> window;
    bool portrait = true;
    Texture icon, picture, wide;
};

TEST_P(HouseAdWindowTest, EveryFormatDrawsItsCreative) {
    const std::string name = "Pebble Rush";
    const std::string promo = "Skip, slide and splash across 80 lakes!";
    const std::string link =
        "https://play.google.com/store/apps/details?id=com.ambercrest.pebblerush";
    for (AdTypes format : kFormats) {
        GameObject* ad = screens::BuildHouseAd(format, GetParam());
        SCOPED_TRACE(ad->name());
        std::function<bool()> ready = [] { return true; };
        VideoPlayer* player = ad->GetComponent<VideoPlayer>();
        // Waits until the video has moved past its third frame, so that the frame drawn shows a
        // running video. Formats without a player keep the condition above, which holds at once.
        if (player) ready = [player] { return player->isPlaying() && player->frame() > 3; };
        // Each branch has to set this, as its rectangle is measured below.
        GameObject* picked = nullptr;  // the creative's widget
        if (auto* v = ad->GetComponent<OrvoAdsIcon>()) {
            // The order of the arguments differs from view to view: the icon's picture comes last
            // here and first for the banner. Icon and banner are measured by their icon, having no
            // main picture to look at.
            v->CreateAd(nullptr, name, link, icon);
            picked = v->Components.Icon->gameObject();
        } else if (auto* v = ad->GetComponent<OrvoAdsBanner>()) {
            v->CreateAd(icon, name, promo, link);
            picked = v->Components.Icon->gameObject();
        } else if (auto* v = ad->GetComponent<OrvoAdsInterstitial>()) {
            v->CreateAd(name, promo, link, nullptr, icon, picture);
            picked = v->Components.AdImage->gameObject();
        } else if (auto* v = ad->GetComponent<OrvoAdsInterstitialVideo>()) {
            v->CreateAd(name, promo, link, Creative("2001/interstitial_video.mp4"), nullptr, icon,
                        picture);
            picked = v->Components.AdImage->gameObject();
        } else if (auto* v = ad->GetComponent<OrvoAdsNative>()) {
            v->CreateAd(nullptr, name, promo, link, icon, wide);
            picked = v->Components.AdImage->gameObject();
        } else if (auto* v = ad->GetComponent<OrvoAdsNativeVideo>()) {
            v->CreateAd(nullptr, name, promo, Creative("2001/video.mp4"), link, icon);
            picked = v->Components.AdImage->gameObject();
        } else if (auto* v = ad->GetComponent<OrvoAdsVideo>()) {
            v->CreateAd(Creative("2001/video.mp4"), name, link, nullptr);
            // This view is measured by the first child of its root, so the order of the children
            // in the template matters here.
            picked = v->transform()->GetChild(0)->gameObject();
        }
        // The suffix keeps the landscape run from overwriting the portrait run's pictures.
        const Image img =
            Frame("house_ad_" + ad->name() + (portrait ? "" : "_landscape") + ".png", ready);
        // The rectangles are in screen pixels, so they fit the picture only when both have the
        // same size.
        ASSERT_EQ(img.width, window->width());
        if (player) {
            EXPECT_TRUE(player->isPlaying()) << "the video plays";
        }
        // A tenth of the samples may match the backdrop, since a creative can have dark spots of
        // its own.
        EXPECT_GT(Covered(img, ui::ScreenRectOf(picked)), 0.9)
            << "the creative is drawn over the menu";
        // The ad goes before the next one is built; left in place, it could cover the menu and
        // pass for the next format's creative.
        Destroy(ad);
        Step();
    }
}

// The orientation's name becomes part of the test's name, so a failure tells which run it came
// from.
INSTANTIATE_TEST_SUITE_P(Orientations, HouseAdWindowTest,
                         testing::Values(Orientation::Portrait, Orientation::Landscape),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
