// The gameplay screen drawn in a real 540 x 960 window: the count-down, the pause dialog, the win
// dialog with its reward and the loss dialog with the revive offer. Skipped where there is no
// display; each frame is left as a PNG in the build directory to look at.
#include <algorithm>
#include <memory>
#include <string>

#include "game/scenes.h"
#include "gameplay/app_controller.h"
#include "level_outcomes.h"
#include "mediation/mediation_fixture.h"
#include "platform/core/image.h"
#include "platform/render/window.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "support/window_pixels.h"

using namespace engine;
using namespace testing_support;

namespace {

// Drives the game into a state by stepping the engine, draws one frame and judges it by the
// colours of its pixels. SetUp opens the window first and starts the controller last; each test
// then calls OpenLevel, brings about a pause, a win or a loss, and keeps the result of Frame.
// RectOf finds where a named object lies at that moment, and the colour predicates or a count of
// pixels along a line tell whether it was really painted there.
class GamePlayWindowTest : public testing_support::MediationTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"gameplay test", 540, 960, false}, &why);
        if (!window) GTEST_SKIP() << "no window: " << why;
        Application::SetHeadless(false);
        std::string error;
        ASSERT_TRUE(RegisterScenes(&error)) << error;
        Quillmark::Lumora::Settings::LumoSettings::Instance().EnableAdvertisements = true;
        StartedController();
        sdk->rewardedVideoAvailable = true;
    }
    void OpenLevel() {
        GameManager::Instance().ReloadGame = true;
        engine().LoadSceneNow("GamePlay");
        Step(2);
    }
    static AppController* Level() { return FindObjectOfType<AppController>(); }

    Image Frame(const std::string& png) { return DrawFrame(*window, png); }
    static ui::Rect RectOf(const char* name) {
        // A missing object fails the test by name but does not stop it: the caller goes on with an
        // empty rectangle.
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name << " is not on screen";
        return o ? ui::ScreenRectOf(o) : ui::Rect{};
    }

    // A lead over the other channels is asked for, not a shade: (60, 180, 90) passes, white fails.
    static bool Green(glm::ivec3 p) { return p.g > p.r + 60 && p.g > p.b + 40; }
    static bool Gold(glm::ivec3 p) { return p.r > 200 && p.g > 150 && p.b < 110; }
    static bool Violet(glm::ivec3 p) { return p.b > p.g + 60 && p.r > p.g + 20; }

    std::unique_ptr<render::Window> window;
};

TEST_F(GamePlayWindowTest, TheCountDownAndThePauseDialogAreDrawn) {
    OpenLevel();
    StepSeconds(0.5);
    const Image countdown = Frame("gameplay_countdown.png");
    EXPECT_GT(CountAlong(countdown, RectOf("StartCounterText"), LighterThan(200), 1), 8)
        << "the figure 3";

    Tap("PauseButton");
    const Image paused = Frame("gameplay_pause.png");
    const ui::Rect resume = RectOf("ResumeButton");
    // Twenty pixels in from the left edge the button's face is read, clear of the label in the
    // middle.
    EXPECT_TRUE(Green(PixelAt(paused, {resume.xMin() + 20, resume.center().y})));
    EXPECT_GT(CountAlong(paused, RectOf("ResumeButton"), LighterThan(200), 1), 20) << "its label";
}

TEST_F(GamePlayWindowTest, TheResultDialogsShowTheRewardAndTheReviveOffer) {
    OpenLevel();
    game_testing::ClearTheEnemies(*Level());
    // Waits at most 1800 steps, and ends as soon as the dialog exists.
    for (int i = 0; i < 30 * 60 && !GameObject::Find("GameWinDialogue"); ++i) Step();
    Step(20);  // the coins settle
    const Image win = Frame("gameplay_win.png");
    const ui::Rect next = RectOf("NextButton");
    EXPECT_TRUE(Green(PixelAt(win, {next.xMin() + 20, next.center().y})));
    EXPECT_GT(CountAlong(win, RectOf("RewardText"), Gold, 1), 8) << "the reward's figure";

    // Loading the scene again gives the loss a fresh level.
    OpenLevel();
    game_testing::KnockOutTheTeam(*Level());
    StepSeconds(1.6);
    const Image loss = Frame("gameplay_loss.png");
    const ui::Rect revive = RectOf("ReviveButton");
    EXPECT_TRUE(Violet(PixelAt(loss, {revive.xMax() - 14, revive.center().y})));
    EXPECT_GT(CountAlong(loss, RectOf("RewardText"), Gold, 1), 8);
    // This label is dimmer than the others, so red above 90 is enough.
    EXPECT_GT(CountAlong(
                  loss, RectOf("NoThanksButton"), [](glm::ivec3 p) { return p.r > 90; }, 1),
              8)
        << "its label";
}

}  // namespace
