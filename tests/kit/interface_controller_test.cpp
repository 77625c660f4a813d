/*
 * Checks which of the three screens MainMenu, PlayerSelection and GamePlay the controller leaves
 * active, on opening, on a move and on a reload. A test first puts its settings and the reload
 * flag in place, then calls Load, which builds the registered scene and runs one frame; the
 * opening screen is chosen in that time. Afterwards it calls the controller and compares
 * ScreensShown with a string of one letter per active screen. With the fade on, a change comes
 * later than the call, so those tests step on by the length of the fade.
 */
#include <functional>
#include <string>

#include "game/screens/fader_templates.h"
#include "kit/scenes/fade_system.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "platform/render/frame_rate_counter.h"
#include "platform/ui/graphics.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::Generic::FadeSystem;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Shared::Scenes;

namespace {

// Length of the fade-out in frames at 60 a second. Adding 0.5 rounds to the nearest frame, since
// the cast alone would cut a product of 29.9999 down to 29.
constexpr int kOutFrames = static_cast<int>(screens::kFadeOutSeconds * 60 + 0.5);

// A screen switched off and on again ends up active, just like one never touched, so its state
// alone cannot show a restart. These counts can.
class ScreenProbe : public engine::Behaviour {
  public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The scene "Interface": the controller, then its three screens, all built active as an author
// would leave them, and a frame-rate counter inside the gameplay screen.
class InterfaceControllerTest : public testing_support::KitTest {
  protected:
    InterfaceControllerTest() {
        screens::RegisterFaderTemplates();
        engine::Engine::RegisterScene("Interface", [this] {
            ++builds;
            auto* ui = engine::GameObject::Create("UI")->AddComponent<Lumo_InterfaceController>();
            ui->DontOverrideActivation = dontOverride;
            for (const char* name : {"MainMenu", "PlayerSelection", "GamePlay"})
                engine::GameObject::Create(name)->AddComponent<ScreenProbe>();
            ui->MainMenu.Reset(engine::GameObject::Find("MainMenu"));
            ui->PlayerSelection.Reset(engine::GameObject::Find("PlayerSelection"));
            ui->GamePlay.Reset(engine::GameObject::Find("GamePlay"));
            auto* fps = engine::GameObject::Create(
                "Fps", engine::GameObject::Find("GamePlay")->transform());
            fps->AddComponent<engine::ui::Text>();
            fps->AddComponent<engine::FrameRateCounter>();
        });
    }
    void Load() {
        engine().LoadSceneNow("Interface");
        Step();
    }
    // Asks for the instance on each call because a scene reload puts a new controller in its
    // place. A scene must be loaded first, as the result is dereferenced.
    static Lumo_InterfaceController& UI() { return *Lumo_InterfaceController::Instance; }
    static ScreenProbe* Probe(const engine::Ref<engine::GameObject>& screen) {
        return screen->GetComponent<ScreenProbe>();
    }
    // Sets the screens directly, past the controller, so a case can begin where it wants: "P"
    // turns PlayerSelection on and the other two off.
    void Show(const char* screens) {
        const std::string s = screens;
        UI().MainMenu->SetActive(s.find('M') != std::string::npos);
        UI().PlayerSelection->SetActive(s.find('P') != std::string::npos);
        UI().GamePlay->SetActive(s.find('G') != std::string::npos);
    }

    int builds = 0;
    bool dontOverride = false;
};

TEST_F(InterfaceControllerTest, OpensOnTheMainMenuOrStraightOnTheGameWhenAReloadAsksForIt) {
    struct Case {
        bool reloadGame, dontOverride;
        const char* shown;
        bool reloadGameAfter;
    };
    // ReloadGame is used up by the opening, true before and false after in the second row. In the
    // third the controller keeps its hands off, so all three screens stay on and the request stays
    // pending.
    const Case cases[] = {
        {false, false, "M", false}, {true, false, "G", false}, {true, true, "MPG", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown));
        ResetRun();
        GameManager::Instance().ReloadGame = c.reloadGame;
        dontOverride = c.dontOverride;
        Load();
        EXPECT_EQ(ScreensShown(), c.shown);
        EXPECT_EQ(GameManager::Instance().ReloadGame, c.reloadGameAfter);
        if (!c.dontOverride) {
            // A screen the controller hides never starts up on its way there.
            for (auto* screen : {&UI().MainMenu, &UI().PlayerSelection, &UI().GamePlay})
                EXPECT_EQ(Probe(*screen)->enables, (*screen)->activeSelf() ? 1 : 0)
                    << (*screen)->name();
        }
    }
}

// Without the fader every move is made in the frame of the call, and the time scale is put back.
// StartMainMenu from a screen it does not know does nothing.
TEST_F(InterfaceControllerTest, MovesBetweenScreensAtOnceWithoutTheFader) {
    struct Case {
        const char* from;
        std::function<void()> move;
        const char* to;
    };
    const Case cases[] = {
        {"M", [] { UI().StartGamePlay(); }, "G"},
        {"M", [] { UI().StartPlayerSelection(); }, "P"},
        {"P", [] { UI().StartMainMenu(Scenes::PlayerSelection); }, "M"},
        {"G", [] { UI().StartMainMenu(Scenes::GamePlay); }, "M"},
        {"G", [] { UI().ReloadMainMenu(false); }, "M"},
        {"G", [] { UI().StartMainMenu(Scenes::MainMenu); }, "G"},
        {"P", [] { UI().StartMainMenu(Scenes::LoadingScreen); }, "P"},
    };
    LumoSettings::Instance().FadeTransition = false;
    // A value other than 1 shows that the configured scale is put back and not a fixed one.
    LumoSettings::Instance().DefaultTimeScale = 0.8f;
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        Show(c.from);
        engine::Time::SetTimeScale(0.01f);
        c.move();
        EXPECT_EQ(ScreensShown(), c.to);
        // A call that moves nowhere leaves the time scale too.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), std::string(c.from) == c.to ? 0.01f : 0.8f);
    }
}

TEST_F(InterfaceControllerTest, WithTheFaderTheScreensChangeOnceCovered) {
    Load();
    engine::Time::SetTimeScale(0.01f);
    UI().StartGamePlay();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "reset at the call, not after the fade";
    // One frame before full cover the old screen must still be up, or the player would see the
    // switch. The three further frames take the fade past that point.
    Step(kOutFrames - 1);
    EXPECT_EQ(ScreensShown(), "M");
    Step(3);
    EXPECT_EQ(ScreensShown(), "G");
}

TEST_F(InterfaceControllerTest, ReloadingTheGameplayScreenRestartsIt) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        ResetRun();
        LumoSettings::Instance().FadeTransition = fade;
        GameManager::Instance().ReloadGame = true;
        Load();
        ScreenProbe* game = Probe(UI().GamePlay);
        UI().ReloadGamePlay(false);
        Step(kOutFrames + 2);
        // The load enables the screen once; the reload then disables it once and enables it again,
        // so 1 and 2.
        EXPECT_EQ(game->disables, 1);
        EXPECT_EQ(game->enables, 2);
        EXPECT_EQ(ScreensShown(), "G");
    }
}

TEST_F(InterfaceControllerTest, ReloadingTheSceneBuildsItAgainOnTheMainMenu) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        ResetRun();
        builds = 0;
        LumoSettings::Instance().FadeTransition = fade;
        Load();
        // Leaves the main menu first, or ending on "M" would prove nothing about the reload.
        UI().StartGamePlay();
        Step(kOutFrames + 2);
        Lumo_InterfaceController* before = &UI();
        UI().ReloadGamePlay(true);
        Step(kOutFrames + 2);
        EXPECT_EQ(builds, 2);
        EXPECT_NE(&UI(), before) << "the reloaded scene's controller took over";
        EXPECT_EQ(ScreensShown(), "M");
    }
}

TEST_F(InterfaceControllerTest, ASecondControllerLeavesTheScreensAlone) {
    Load();
    // An opening controller would pick M or G, so a P that survives shows that the second one made
    // no choice.
    Show("P");
    Lumo_InterfaceController* live = &UI();
    auto* copy = engine::GameObject::Create("UI2")->AddComponent<Lumo_InterfaceController>();
    copy->MainMenu = live->MainMenu;
    copy->PlayerSelection = live->PlayerSelection;
    copy->GamePlay = live->GamePlay;
    Step();
    EXPECT_EQ(&UI(), live);
    EXPECT_EQ(ScreensShown(), "P");
}

TEST_F(InterfaceControllerTest, TheFrameRateCounterIsOffInProduction) {
    using Mode = engine::FrameRateCounter::Mode;
    for (auto [stage, mode] : {std::pair{Quillmark::Shared::Stage::PRODUCTION, Mode::Off},
                               std::pair{Quillmark::Shared::Stage::TESTING, Mode::Normal}}) {
        ResetRun();
        LumoSettings::Instance().ProjectStage = stage;
        Load();  // the counter sits in the hidden gameplay screen
        // The argument true includes inactive objects; without it the counter under the hidden
        // screen would not be found.
        auto* counter = engine::FindObjectOfType<engine::FrameRateCounter>(true);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->mode(), mode);
    }
}

}  // namespace
