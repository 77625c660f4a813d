// The services' views drawn in a real window; skipped where there is no display. Each test
// leaves its frame as a PNG in the build directory to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "alert_fixture.h"
#include "platform/core/image.h"
#include "platform/render/window.h"
#include "platform/services/clipboard_share_sheet.h"
#include "platform/services/review_prompt.h"
#include "platform/services/toast.h"
#include "support/window_pixels.h"

using namespace engine;
using namespace testing_support;

namespace {

// Draws an alert, the review prompt and the share toast over a plain background. Where pixels say
// little, as for the row of ratings, the tests compare laid-out rectangles instead and draw the
// frame just to be looked at.
class WindowServicesTest : public services_testing::AlertTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"services test", 540, 960, false}, &why);
        // Leaves SetUp at once and skips the test body, so the window is never used while null.
        if (!window) GTEST_SKIP() << "no window: " << why;
        // A bright screen under everything, so the dimming shows.
        ImageBox("Background", canvas, 0, 0, 540, 960)->GetComponent<ui::Image>()->color = kScreen;
    }

    Image Frame(const std::string& png) { return DrawFrame(*window, png); }
    static void ExpectNear(glm::ivec3 got, glm::ivec3 want, const char* what) {
        testing_support::ExpectNear(got, want, 3, what);
    }
    // The rectangle is read from the object's Graphic, so a path must lead to an object that has
    // one. A path that isn't found gives an empty rectangle.
    ui::Rect RectOf(const char* path) {
        Transform* t = FindPath(alerts().view()->transform(), path);
        return t ? t->gameObject()->GetComponent<ui::Graphic>()->ScreenRect() : ui::Rect{};
    }

    const ui::Color kScreen{0.9f, 0.6f, 0.2f, 1.f};
    std::unique_ptr<render::Window> window;
};

TEST_F(WindowServicesTest, AlertDrawsOverADimmedScreen) {
    alerts().Show({"Purchase Failed",
                   "You need 500 coins to buy this item. Win a few more levels and come back.",
                   {{"Cancel"}, {"Buy coins", [] {}}}});
    const Image img = Frame("services_alert.png");
    ASSERT_EQ(img.width, 540);

    // The alert leaves 45 % of the screen's brightness: (0.9, 0.6, 0.2) becomes about (103, 69,
    // 23) in bytes.
    ExpectNear(PixelAt(img, {3, 3}), Rgb(kScreen * 0.45f), "dimmed screen");
    const ui::Rect panel = RectOf("Panel");
    ExpectNear(PixelAt(img, {panel.xMin() + 30, panel.center().y}), {250, 250, 252}, "panel");
    // Rounded: the very corner of the panel's rectangle is still the dimmed screen.
    ExpectNear(PixelAt(img, {panel.xMin() + 1, panel.yMax() - 2}), Rgb(kScreen * 0.45f),
               "panel corner");
    const ui::Rect cancel = RectOf("Panel/Button 0"), buy = RectOf("Panel/Button 1");
    // Both samples lie 12 pixels in from the button's left edge, beside the centred label.
    ExpectNear(PixelAt(img, {cancel.xMin() + 12, cancel.center().y}), {227, 230, 237}, "cancel");
    ExpectNear(PixelAt(img, {buy.xMin() + 12, buy.center().y}), {41, 115, 235}, "action");
    // The title is drawn: dark pixels on the panel between its top and the message.
    const ui::Rect title = RectOf("Panel/Title");
    // The panel's red is 250, so a pixel below 100 on this row can only come from the title's
    // letters.
    EXPECT_GT(CountAlong(img, title, [](glm::ivec3 p) { return p.r < 100; }), 20) << "title";
}

TEST_F(WindowServicesTest, ReviewPromptOffersEveryRatingInOneRow) {
    // The prompt object is a temporary that is gone after this statement; the alert it raised must
    // stay up without it.
    services::InGameReviewPrompt(engine()).Request();
    Frame("services_review.png");
    ASSERT_EQ(alerts().buttons().size(), 6u);
    const ui::Rect first = RectOf("Panel/Button 0"), last = RectOf("Panel/Button 5");
    // Equal heights put both ends in one row, and the next check puts the last button wholly to
    // the right of the first.
    EXPECT_EQ(first.y, last.y);
    EXPECT_LT(first.xMax(), last.xMin());
}

TEST_F(WindowServicesTest, ShareCopiesToTheClipboardAndSaysSo) {
    services::ClipboardShareSheet sheet(engine());
    std::vector<services::ShareResult> results;
    // The line break and odd spacing are deliberate: the clipboard must hold the text unchanged.
    const std::string text = "Ricochet Duel\n Get this game now , It is awesome !";
    sheet.Share(text, [&](services::ShareResult r) { results.push_back(r); });
    // SDL hands over a copy that the caller must free with SDL_free.
    char* clip = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clip ? clip : ""), text);
    SDL_free(clip);
    // The result isn't delivered from inside Share() but in the next step, so a caller is never
    // called back in the middle of its own call.
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, std::vector<services::ShareResult>{services::ShareResult::Completed});

    auto toasts = FindObjectsOfType<services::Toast>();
    ASSERT_EQ(toasts.size(), 1u);
    auto* label = toasts[0]->gameObject()->GetComponentInChildren<ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Copied to clipboard");
    Frame("services_toast.png");
    // Touches go through it, and it goes by itself.
    const ui::Rect pill = ui::ScreenRectOf(label->gameObject());
    // The ray passes through the toast and finds the background, so a toast can't swallow a tap
    // meant for the game.
    EXPECT_EQ(ui::RaycastUI(pill.center())->name(), "Background");
    // A tenth of a second past its lifetime, so rounding in the steps can't leave it alive.
    StepSeconds(services::Toast::kSeconds + 0.1);
    EXPECT_TRUE(FindObjectsOfType<services::Toast>().empty());
}

}  // namespace
