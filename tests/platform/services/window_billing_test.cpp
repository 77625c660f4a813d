// The sandbox store's purchase sheet drawn in a real window and answered through the pointer;
// skipped where there is no display. The frame is left as a PNG in the build directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/image.h"
#include "platform/render/window.h"
#include "platform/services/sandbox_billing.h"
#include "platform/ui/ui_fixture.h"
#include "support/window_pixels.h"

using namespace engine;
using namespace testing_support;
using services::TransactionState;

namespace {

// Follows one purchase from the store's call to the reported transaction, with the sheet in
// between answered by a simulated press at the place where the Buy button was laid out.
class WindowBillingTest : public ui_testing::UiTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"billing test", 540, 960, false}, &why);
        if (!window) GTEST_SKIP() << "no window: " << why;
        ImageBox("Background", canvas, 0, 0, 540, 960)->GetComponent<ui::Image>()->color = kScreen;
        services::BillingCatalogue catalogue;
        // No simulated delay, so a single Step() is enough for the store to answer.
        catalogue.latencySeconds = 0;
        catalogue.products = {{"com.example.removeads", services::ProductType::NonConsumable,
                               "Remove Ads", "No more ads between levels and no banner, for good.",
                               "$2.99", "USD"}};
        // The engine's services own the store; this pointer only borrows it.
        store = &engine().services().Provide<services::Billing>(
            std::make_unique<services::SandboxBilling>(engine(), catalogue));
        store->SetUseSheet(true);
        // Added before the store is initialised, so that states reported from then on are recorded
        // in order.
        store->TransactionStateChanged.Add([this](const services::TransactionList& list) {
            for (const auto& t : list) states.push_back(t.state);
        });
        store->InitializeStore({"com.example.removeads"});
        Step();
    }

    Image Frame(const std::string& png) { return DrawFrame(*window, png); }
    // An empty path means the sheet panel itself, and other paths are looked up below it. Anything
    // missing gives an empty rectangle.
    ui::Rect RectOf(const std::string& path) {
        Transform* t = store->sheet()->transform()->Find("Sheet");
        if (!path.empty()) t = t ? t->Find(path) : nullptr;
        return t ? ui::ScreenRectOf(t->gameObject()) : ui::Rect{};
    }
    // Dark text along the middle of `r`.
    static int DarkAlong(const Image& img, const ui::Rect& r) {
        return CountAlong(img, r, DarkerThan(110));
    }

    const ui::Color kScreen{0.9f, 0.6f, 0.2f, 1.f};
    std::unique_ptr<render::Window> window;
    services::SandboxBilling* store = nullptr;
    std::vector<TransactionState> states;
};

TEST_F(WindowBillingTest, SheetRisesOverTheDimmedGameAndTheBuyButtonBuys) {
    store->BuyProduct("com.example.removeads");
    ASSERT_NE(store->sheet(), nullptr);
    const Image img = Frame("billing_sheet.png");

    // Ten pixels below the top of the 960-pixel screen, above the sheet. The background's red is
    // 0.9 * 255, about 230, so the range from 90 to 140 accepts a dimming to roughly 40 to 60 %.
    const glm::ivec3 dimmed = PixelAt(img, {5, 950});
    EXPECT_LT(dimmed.r, 140) << "the game is dimmed";
    EXPECT_GT(dimmed.r, 90);
    const ui::Rect sheet = RectOf("");
    EXPECT_LE(sheet.yMin(), 0.f) << "it stands on the bottom edge";
    // The undimmed background reaches only about 230 in red, so a value above 240 can't be the
    // game showing through.
    EXPECT_GT(PixelAt(img, {sheet.xMin() + 8, 30}).r, 240) << "the sheet's face";
    EXPECT_GT(DarkAlong(img, RectOf("Title")), 30) << "the product's title";
    EXPECT_GT(DarkAlong(img, RectOf("Price")), 30) << "its price";
    const ui::Rect buy = RectOf("Buy");
    // Near the button's left edge, to miss the label in its middle.
    const glm::ivec3 green = PixelAt(img, {buy.xMin() + 14, buy.center().y});
    EXPECT_GT(green.g, green.r + 60);

    Press(buy.center());
    Release(buy.center());
    Step();
    // One step after the release the sheet is gone and the purchase reported.
    EXPECT_EQ(store->sheet(), nullptr);
    // The whole list is compared, so an extra or repeated state would fail the test as well.
    EXPECT_EQ(states, std::vector<TransactionState>{TransactionState::Purchased});
}

}  // namespace
