// The gameplay screen of the main scene as a player meets it: the arena with the kit's gameplay
// flow, its top bar, tutorial, dialogs and the revive that brings the level back. Mediation runs
// against a local server with the scriptable ad SDK; the pointer presses the buttons.
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "game/scenes.h"
#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"
#include "kit/gameplay/lumo_gameplay.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "level_outcomes.h"
#include "mediation/mediation_fixture.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/frame_rate_counter.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"

using namespace engine;
using Quillmark::Lumora::GamePlay::Lumo_GamePlay;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using Quillmark::Lumora::Settings::LumoSettings;

namespace {

class GamePlayScreenTest : public testing_support::MediationTest {
  protected:
    GamePlayScreenTest() {
        std::string error;
        EXPECT_TRUE(RegisterScenes(&error)) << error;
        LumoSettings::Instance().EnableAdvertisements = true;
    }

    // The scene opened straight on the level, with mediation up and a rewarded video ready.
    void OpenLevel() {
        StartedController();
        sdk->rewardedVideoAvailable = true;
        GameManager::Instance().ReloadGame = true;
        engine().LoadSceneNow("GamePlay");
        Step(2);
        ASSERT_NE(Level(), nullptr);
        Forget();
    }
    static AppController* Level() { return FindObjectOfType<AppController>(); }
    static Lumo_GamePlay* Flow() { return FindObjectOfType<Lumo_GamePlay>(); }
    static std::vector<GameObject*> Team() {
        std::vector<GameObject*> out;
        for (Transform* t : Level()->PlayerTeam->transform()->children())
            out.push_back(t->gameObject());
        return out;
    }
    static bool OnScreen(const std::string& name) { return GameObject::Find(name) != nullptr; }

    static void KnockOutTheTeam() { game_testing::KnockOutTheTeam(*Level()); }

    // Where a world box lands on the 540 x 960 screen, in pixels from the bottom left.
    static ui::Rect OnTheScreen(const glm::vec3& lo, const glm::vec3& hi) {
        Camera* camera = Camera::main();
        const float aspect = 540.f / 960.f;
        camera->ApplyFraming(aspect);
        const glm::mat4 m = camera->projectionMatrix(aspect) * camera->viewMatrix();
        glm::vec2 min(1e9f), max(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            const glm::vec4 clip = m * glm::vec4(p, 1);
            const glm::vec2 px = (glm::vec2(clip) / clip.w + 1.f) * 0.5f * glm::vec2(540, 960);
            min = glm::min(min, px);
            max = glm::max(max, px);
        }
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    static ui::Rect BoxOnTheScreen(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* box = o ? o->GetComponent<BoxCollider>() : nullptr;
        EXPECT_NE(box, nullptr) << name;
        if (!box) return {};
        const glm::vec3 c = o->transform()->position() + box->center;
        return OnTheScreen(c - box->size / 2.f, c + box->size / 2.f);
    }
    static bool Overlap(const ui::Rect& a, const ui::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
               b.yMin() < a.yMax();
    }
};

// The level goes on after a rewarded video: the team it started with stands at its places
// again, a shot the enemy leader was aiming is called off, and the turn is the player's.
TEST_F(GamePlayScreenTest, ARevivedLevelGoesOnWithItsStartingTeam) {
    OpenLevel();
    AppController* level = Level();
    const int starting = level->PlayerTeamSize;
    ASSERT_EQ(starting, 6);
    Team()[2]->transform()->SetLocalPosition({3, 0, 2});  // pushed before it was hit
    KnockOutTheTeam();
    ASSERT_TRUE(level->gameIsLoose);
    StepSeconds(1.6);
    EXPECT_TRUE(OnScreen("GameLooseDialogue"));
    // Meanwhile the enemy leader has taken its turn and is aiming.
    auto* touch = GameObject::Find("TouchControl")->GetComponent<TouchController>();
    PlayerController* pc = touch->player.Get();
    ASSERT_NE(pc, nullptr);
    pc->isPlayerTurn = pc->isAimRay = false;
    Ai* leader = level->EnemyLeader()->GetComponentInChildren<Ai>();
    ASSERT_NE(leader, nullptr);
    leader->AiShoot();
    Tap("ReviveButton");
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1);
    sdk->RewardedVideoRewarded();
    sdk->RewardedVideoClosed();
    Step();

    EXPECT_FALSE(OnScreen("GameLooseDialogue"));
    EXPECT_FALSE(level->gameIsLoose);
    EXPECT_EQ(level->PlayerTeamSize, starting);
    const auto team = Team();
    for (size_t i = 0; i < team.size(); ++i) {
        EXPECT_TRUE(team[i]->activeSelf()) << i;
        EXPECT_EQ(team[i]->transform()->localPosition(), level->PlayerTeamPos[i]) << i;
    }
    EXPECT_TRUE(pc->isPlayerTurn);
    EXPECT_TRUE(pc->isAimRay);
    bool fired = false;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Step();
        fired |= leader->enemyBullet->gameObject()->activeSelf();
    }
    EXPECT_FALSE(fired) << "the aimed shot was called off";
    EXPECT_TRUE(pc->isPlayerTurn);

    // The level can still be lost.
    KnockOutTheTeam();
    EXPECT_TRUE(level->gameIsLoose);
    StepSeconds(1.6);
    EXPECT_TRUE(OnScreen("GameLooseDialogue"));
}

TEST_F(GamePlayScreenTest, AVideoClosedEarlyLeavesTheLossAndItsWaysOut) {
    OpenLevel();
    KnockOutTheTeam();
    StepSeconds(1.6);
    Tap("ReviveButton");
    sdk->RewardedVideoClosed();
    Step();
    EXPECT_TRUE(Level()->gameIsLoose);
    EXPECT_TRUE(OnScreen("GameLooseDialogue"));
    EXPECT_FALSE(OnScreen("ReviveButton"));
    for (GameObject* member : Team()) EXPECT_FALSE(member->activeSelf());
    Tap("RetryButton");
    EXPECT_EQ(Level(), nullptr);
    EXPECT_TRUE(Lumo_InterfaceController::Instance->MainMenu->activeSelf())
        << "the reloaded scene opens on the main menu";
}

// A win through the arena itself: the team runs to the finish, the dialog follows, the reward
// and the level controller's coins are saved, and Next leaves for the main menu.
TEST_F(GamePlayScreenTest, AWonLevelShowsItsRewardAndLeavesThroughNext) {
    OpenLevel();
    game_testing::ClearTheEnemies(*Level());
    for (int i = 0; i < 30 * 60 && !OnScreen("GameWinDialogue"); ++i) Step();
    ASSERT_TRUE(OnScreen("GameWinDialogue"));
    EXPECT_TRUE(OnScreen("SubLevelWinTitle"));
    EXPECT_EQ(GameObject::Find("RewardText")->GetComponent<ui::Text>()->text, "10");
    Step();
    EXPECT_EQ(GameObject::Find("CoinText")->GetComponent<ui::Text>()->text, "30");
    EXPECT_EQ(Save().Coins, 30);
    EXPECT_EQ(Save().SubLevel, 2);
    Tap("NextButton");
    EXPECT_EQ(Level(), nullptr);
    EXPECT_TRUE(Lumo_InterfaceController::Instance->MainMenu->activeSelf());
}

// The top bar tells where the player is and pauses the level; coins show whenever they change.
TEST_F(GamePlayScreenTest, TheTopBarShowsTheLevelAndCoinsAndPauses) {
    Save().Level = 4;
    Save().SubLevel = 2;
    OpenLevel();
    auto text = [](const char* name) { return GameObject::Find(name)->GetComponent<ui::Text>(); };
    EXPECT_EQ(GameObject::Find("CurrentLevel")->GetComponentInChildren<ui::Text>()->text, "4");
    EXPECT_EQ(GameObject::Find("NextLevel")->GetComponentInChildren<ui::Text>()->text, "5");
    EXPECT_NEAR(Flow()->SubLevelProgress->fillAmount(), 2 / 3.f, 1e-6);
    Save().AddCoins(55);
    Step();
    EXPECT_EQ(text("CoinText")->text, "55");

    Tap("PauseButton");
    EXPECT_TRUE(OnScreen("PauseDialogue"));
    EXPECT_NEAR(Time::timeScale(), 0.01f, 1e-6);
    Tap("ResumeButton");
    EXPECT_FALSE(OnScreen("PauseDialogue"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    Tap("PauseButton");
    Tap("PauseMenuButton");
    EXPECT_EQ(Level(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << "the menu does not open slowed down";
}

// On the portrait phone screen the tutorial's cards lie clear of the gate, the finish and every
// team member; from level 2 on there is no tutorial.
TEST_F(GamePlayScreenTest, TheTutorialNeverCoversTheGateTheFinishOrTheTeam) {
    OpenLevel();
    ASSERT_TRUE(OnScreen("TutorialPanel"));
    std::vector<std::pair<std::string, ui::Rect>> keep{{"gate", BoxOnTheScreen("GateWall")},
                                                       {"finish", BoxOnTheScreen("Finish")}};
    for (GameObject* member : Team()) {
        const glm::vec3 p = member->transform()->position();
        keep.push_back(
            {"team member " + member->name(),
             OnTheScreen(p - glm::vec3(0.4f, 0, 0.4f), p + glm::vec3(0.4f, 1.6f, 0.4f))});
    }
    for (const char* card : {"TapCard", "DragCard"}) {
        const ui::Rect r = ui::ScreenRectOf(GameObject::Find(card));
        EXPECT_GT(r.width, 100);
        for (const auto& [what, rect] : keep)
            EXPECT_FALSE(Overlap(r, rect)) << card << " covers the " << what;
    }
    ResetRun();
    std::string error;
    ASSERT_TRUE(RegisterScenes(&error));
    Quillmark::Lumora::Generic::SaveData::Instance =
        std::make_shared<Quillmark::Lumora::Generic::SaveData>();
    Save().Level = 2;
    GameManager::Instance().ReloadGame = true;
    engine().LoadSceneNow("GamePlay");
    Step(2);
    EXPECT_FALSE(OnScreen("TutorialPanel"));
}

TEST_F(GamePlayScreenTest, TheFrameRateCounterIsOffInProduction) {
    for (auto stage : {Quillmark::Shared::Stage::PRODUCTION, Quillmark::Shared::Stage::TESTING}) {
        SCOPED_TRACE(Quillmark::Shared::ToString(stage));
        LumoSettings::Instance().ProjectStage = stage;
        GameManager::Instance().ReloadGame = true;
        engine().LoadSceneNow("GamePlay");
        Step(40);
        auto* counter = FindObjectOfType<FrameRateCounter>();
        ASSERT_NE(counter, nullptr);
        const bool production = stage == Quillmark::Shared::Stage::PRODUCTION;
        EXPECT_EQ(counter->mode(),
                  production ? FrameRateCounter::Mode::Off : FrameRateCounter::Mode::Normal);
        EXPECT_EQ(counter->GetComponent<ui::Text>()->enabled(), !production) << "drawn";
    }
}

}  // namespace
