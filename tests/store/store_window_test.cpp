// The store panel and its confirmation alert drawn in a real window over the main menu, and
// bought through the pointer; skipped where there is no display. The frames are left as PNGs in
// the build directory.
#include <algorithm>
#include <memory>
#include <string>

#include "game/screens/main_menu_screen.h"
#include "platform/core/image.h"
#include "platform/render/window.h"
#include "platform/services/in_game_alerts.h"
#include "store_fixture.h"
#include "support/window_pixels.h"

using namespace store_testing;
using namespace testing_support;

namespace {

class StoreWindowTest : public StoreTest {
  protected:
    void SetUp() override {
        std::string why;
        window = engine::render::Window::Open({"store test", 540, 960, false}, &why);
        if (!window) GTEST_SKIP() << "no window: " << why;
        // The game's own alerts, drawn and pressed like the rest.
        alertsOnScreen = &engine().services().Provide<services::AlertDialogs>(
            std::make_unique<services::InGameAlerts>(engine()));
        screens::BuildMainMenuScreen();
        BuildStore();
        SetCoins(1250);
        Store().OpenStore(false);
        Step();
    }

    engine::Image Frame(const std::string& png) { return DrawFrame(*window, png); }
    // Pixels along the middle of `o` brighter than `above` in every channel: light text.
    static int LightAlong(const engine::Image& img, engine::GameObject* o, int above) {
        return CountAlong(img, engine::ui::ScreenRectOf(o), LighterThan(above));
    }

    std::unique_ptr<engine::render::Window> window;
    services::AlertDialogs* alertsOnScreen = nullptr;
};

TEST_F(StoreWindowTest, PanelShowsItsRowsAndAConfirmationBuysThroughThePointer) {
    const engine::Image panel = Frame("store_panel.png");
    engine::GameObject* root = Store().StorePanel.Get();
    EXPECT_GT(LightAlong(panel, FindUnder(root, "Title"), 200), 30) << "the title";
    for (const char* row : {"BulletsRow", "Coins500Row", "Coins5000Row"}) {
        engine::GameObject* name = FindUnder(FindUnder(root, row), "Name");
        EXPECT_GT(LightAlong(panel, name, 200), 20) << row << " names its item";
    }
    EXPECT_EQ(RowText("Coins5000Row", "Price"),
              "\xe2\x82\xac"
              "4.99 EUR");
    EXPECT_EQ(Store().Coins->text, "1250");
    // The balance is drawn in gold.
    const engine::ui::Rect coins = engine::ui::ScreenRectOf(FindUnder(root, "Coins"));
    EXPECT_GT(
        CountAlong(panel, coins, [](glm::ivec3 p) { return p.r > 200 && p.g > 150 && p.b < 120; }),
        10);

    Tap("BulletsRow");
    auto* shown = dynamic_cast<services::InGameAlerts*>(alertsOnScreen);
    ASSERT_NE(shown->current(), nullptr);
    EXPECT_EQ(shown->current()->title, "Confirm your purchase");
    const engine::Image confirm = Frame("store_confirm.png");
    // The alert is drawn over the store: its light panel covers the middle of the screen.
    EXPECT_GT(PixelAt(confirm, {270, 480}).r, 230);

    engine::ui::Button* purchase = shown->buttons().at(0);
    const glm::vec2 at = engine::ui::ScreenRectOf(purchase->gameObject()).center();
    engine::Input::FeedPointer({engine::PointerEventType::Down, at});
    Step();
    engine::Input::FeedPointer({engine::PointerEventType::Up, at});
    Step();
    EXPECT_EQ(Record().Coins, 1150);
    EXPECT_EQ(shown->current()->title, "Item Purchased");
    Frame("store_purchased.png");
}

}  // namespace
