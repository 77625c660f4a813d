#include "game/screens/loading_screen.h"

#include <functional>

#include "game/screens/fader_templates.h"
#include "kit/scenes/fade_system.h"
#include "kit/scenes/lumo_loading_screen.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::Generic::FadeSystem;
using Quillmark::Lumora::Generic::Lumo_LoadingScreen;
using Quillmark::Shared::Scenes;

namespace {

// Keeps a load from getting past `limit` until told to let go: it stands for a slow disk.
class SlowLoad : public engine::Behaviour {
  public:
    std::function<Lumo_LoadingScreen*()> screen;
    float limit = 1;
    // The engine advances a load by 0.15 at the end of each frame.
    void LateUpdate() override {
        Lumo_LoadingScreen* s = screen ? screen() : nullptr;
        if (s && s->Async && s->Async->progress > limit - 0.15f) s->Async->progress = limit - 0.15f;
    }
};

// The loading scene as the game builds it, with a marker scene for each target.
class LoadingScreenTest : public testing_support::KitTest {
  protected:
    LoadingScreenTest() {
        screens::RegisterFaderTemplates();
        engine::Engine::RegisterScene("GamePlay", [] { engine::GameObject::Create("Main"); });
        engine::Engine::RegisterScene("LoadingScreen", [this] {
            loading = screens::BuildLoadingScreen();
            loading->DelayTime = 1;
            loading->LoadingType = type;
            auto* slow = engine::GameObject::Create("Disk")->AddComponent<SlowLoad>();
            slow->screen = [this] { return loading; };
            slow->limit = loadLimit;
        });
    }
    void Load(Scenes next) {
        GameManager::Instance().NextSceneToLoad = next;
        engine().LoadSceneNow("LoadingScreen");
    }
    std::string Scene() { return engine().GetActiveScene().name; }
    float Fill() { return loading->LoadingBarFill->fillAmount(); }
    void LetGo() { engine::GameObject::Find("Disk")->GetComponent<SlowLoad>()->limit = 1; }

    Lumo_LoadingScreen::LoadingTypes type = Lumo_LoadingScreen::LoadingTypes::Bar;
    float loadLimit = 1;
    Lumo_LoadingScreen* loading = nullptr;
};

// The load starts after the delay; the bar follows it up to 0.8, then runs on to full; the scene
// is let in one second after the bar is full enough and the load ready, under a fade.
TEST_F(LoadingScreenTest, TheBarLeadsAndTheSceneIsLetInASecondAfterIt) {
    Load(Scenes::GamePlay);
    Step();
    EXPECT_TRUE(loading->LoadingBar->activeSelf());
    EXPECT_FALSE(loading->LoadingIcon->activeSelf());
    StepSeconds(0.9);
    EXPECT_FALSE(loading->Async) << "waits DelayTime first";
    EXPECT_EQ(Fill(), 0.f);
    StepSeconds(0.2);
    ASSERT_TRUE(loading->Async);
    EXPECT_FALSE(loading->Async->allowSceneActivation);
    float last = 0;
    int frames = 0;
    while (!loading->LevelLoadComplete && frames++ < 60 * 20) {
        Step();
        EXPECT_GE(Fill(), last);
        if (last < Lumo_LoadingScreen::kBarFollowsLoadUntil) {
            EXPECT_LE(Fill(), loading->Async->progress);
        }
        last = Fill();
    }
    ASSERT_TRUE(loading->LevelLoadComplete);
    EXPECT_GE(Fill(), Lumo_LoadingScreen::kBarFullEnough);
    EXPECT_TRUE(FadeSystem::Instance->IsCovering()) << "the cover-only fade starts at once";
    StepSeconds(0.95);
    EXPECT_EQ(Scene(), "LoadingScreen") << "held for a second";
    StepSeconds(0.1);
    EXPECT_EQ(Scene(), "GamePlay");
}

// With a load slower than the bar, the bar rises to full and the scene goes in as soon as the
// load reports it is ready.
TEST_F(LoadingScreenTest, ASlowLoadStartsTheActivationInTheFrameItIsReady) {
    loadLimit = 0.85f;
    Load(Scenes::GamePlay);
    StepSeconds(1 + 6);
    EXPECT_GE(Fill(), 0.999f);
    EXPECT_LT(loading->Async->progress, Lumo_LoadingScreen::kLoadReady);
    EXPECT_FALSE(loading->LevelLoadComplete);
    LetGo();
    Step();  // the engine takes the load to 0.9 at the end of this frame
    EXPECT_FALSE(loading->LevelLoadComplete);
    Step();
    EXPECT_TRUE(loading->LevelLoadComplete);
}

TEST_F(LoadingScreenTest, InIconModeTheIconShowsAndTheHiddenBarStillMoves) {
    type = Lumo_LoadingScreen::LoadingTypes::Icon;
    Load(Scenes::GamePlay);
    Step();
    EXPECT_FALSE(loading->LoadingBar->activeSelf());
    EXPECT_TRUE(loading->LoadingIcon->activeSelf());
    StepSeconds(2);
    EXPECT_GT(Fill(), 0.f);
    StepSeconds(8);
    EXPECT_EQ(Scene(), "GamePlay");
}

// A target that is no scene would leave the player on this screen for good.
TEST_F(LoadingScreenTest, ATargetThatIsNoSceneLoadsTheMainScene) {
    Quillmark::Shared::SharedUtils::EnableLogs = true;
    Load(Scenes::PlayerSelection);
    StepSeconds(10);
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_TRUE(log().Contains("There is no scene named PlayerSelection"));
}

}  // namespace
