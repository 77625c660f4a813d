// The game's main scene "GamePlay" and the splash before it, played through the pointer as a
// player would: the main menu, player selection and gameplay screens and the fades between them.
#include <string>

#include "game/scenes.h"
#include "game/screens/fader_templates.h"
#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"
#include "kit/scenes/fade_system.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "platform/services/alert_dialogs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::Generic::FadeSystem;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;

namespace {

constexpr double kFade = screens::kFadeOutSeconds + screens::kFadeInSeconds;

class MainSceneTest : public testing_support::KitTest {
  protected:
    MainSceneTest() {
        std::string error;
        EXPECT_TRUE(RegisterScenes(&error)) << error;
    }
    static Lumo_InterfaceController& UI() { return *Lumo_InterfaceController::Instance; }
    static AppController* Level() { return engine::FindObjectOfType<AppController>(); }
};

TEST_F(MainSceneTest, TheMenuLeadsToTheLevelAndToPlayerSelectionAndBack) {
    engine().LoadSceneNow("GamePlay");
    Step(2);
    EXPECT_EQ(ScreensShown(), "M");
    EXPECT_EQ(Level(), nullptr) << "no level runs behind the menu";

    Tap("PlayersButton");
    StepSeconds(kFade);
    EXPECT_EQ(ScreensShown(), "P");
    Tap("BackButton");
    StepSeconds(kFade);
    EXPECT_EQ(ScreensShown(), "M");
    Tap("PlayersButton");
    StepSeconds(kFade);
    Tap("CloseButton");
    StepSeconds(kFade);
    EXPECT_EQ(ScreensShown(), "M");

    Tap("PlayButton");
    StepSeconds(screens::kFadeOutSeconds / 2);
    EXPECT_EQ(ScreensShown(), "M") << "the screens change under the cover";
    StepSeconds(kFade);
    EXPECT_EQ(ScreensShown(), "G");
    ASSERT_NE(Level(), nullptr);
    auto* touch = engine::GameObject::Find("TouchControl")->GetComponent<TouchController>();
    EXPECT_NE(touch->player.Get(), nullptr) << "the selected character is in play";
}

// The --level path: the scene opens as a reload that asks for the game, and the pause dialog's
// menu button brings a fresh scene back onto the menu.
TEST_F(MainSceneTest, AReloadForTheGameOpensTheLevelAndHomeReturnsToTheMenu) {
    GameManager::Instance().ReloadGame = true;
    engine().LoadSceneNow("GamePlay");
    Step(2);
    EXPECT_EQ(ScreensShown(), "G");
    EXPECT_FALSE(GameManager::Instance().ReloadGame);
    ASSERT_NE(Level(), nullptr);
    const uint64_t level = Level()->InstanceId();
    Tap("PauseButton");
    Tap("PauseMenuButton");
    StepSeconds(kFade);
    EXPECT_EQ(ScreensShown(), "M");
    EXPECT_EQ(Level(), nullptr);
    AppController* rebuilt = engine::FindObjectOfType<AppController>(true);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->InstanceId(), level) << "the scene was built again";
}

// From launch: the splash publishes the portrait orientation before the fader is made, and
// fades into the main menu.
TEST_F(MainSceneTest, TheSplashFadesIntoTheMainMenu) {
    engine().LoadSceneNow("SplashScreen");
    Step();
    ASSERT_TRUE(FadeSystem::Instance);
    EXPECT_EQ(FadeSystem::Instance->transform()->children().at(0)->gameObject()->name(),
              "Fader (Portrait)");
    StepSeconds(3 + kFade + 0.1);
    EXPECT_EQ(engine().GetActiveScene().name, "GamePlay");
    EXPECT_EQ(ScreensShown(), "M");
}

// The cover lies over everything, an alert included.
TEST_F(MainSceneTest, TheFadeCoversAnAlert) {
    engine().LoadSceneNow("GamePlay");
    Step(2);
    engine::GetService<services::AlertDialogs>().Show({"Title", "Message", {}});
    Step();
    UI().StartPlayerSelection();
    StepSeconds(screens::kFadeOutSeconds - 0.05);
    const auto draws = engine::ui::CollectDrawList();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().graphic->gameObject()->name(), "Cover");
    EXPECT_GT(draws.back().graphic->drawColor().a, 0.5f);
}

}  // namespace
