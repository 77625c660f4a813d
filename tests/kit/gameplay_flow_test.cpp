// The gameplay flow's count-down, sub-levels, rewards and outcomes, on a plain gameplay screen.
#include <climits>
#include <cmath>

#include "gameplay_flow_fixture.h"
#include "kit/gameplay/lumo_demo.h"

using Quillmark::Lumora::GamePlay::Lumo_Demo;
using Quillmark::Lumora::GamePlay::RewardData;
using Quillmark::Shared::RewardMultipliers;

namespace {

using GamePlayFlow = testing_support::GamePlayFlowTest;

// Each win after its delay: what the dialog says and where the save stands.
struct WinCase {
    const char* name;
    bool subLevels;
    int32_t total;
    int32_t level, subLevel;  // saved before the level
    bool levelDone;           // the level title (else the sub-level title)
    int32_t savedLevel, savedSubLevel;
    float fill;  // of the progress bar once the win is counted
};

TEST_F(GamePlayFlow, AWinCountsASubLevelOrCompletesTheLevel) {
    const WinCase cases[] = {
        {"first run, first win", true, 3, 1, 1, false, 1, 2, 2 / 3.f},
        {"first run, second win", true, 3, 1, 2, true, 2, 0, 1},
        {"fresh level", true, 3, 2, 0, false, 2, 1, 1 / 3.f},
        // The app stopped between the win that reached the end and its result step.
        {"count already at its end", true, 3, 4, 3, true, 5, 0, 1},
        {"count past its end", true, 3, 4, 7, true, 5, 0, 1},
        {"count below zero", true, 3, 4, -2, false, 4, 1, 1 / 3.f},
        {"no sub-levels in a level", true, 0, 6, 0, true, 7, 0, 1},
        {"last level number", true, 3, INT32_MAX, 2, true, INT32_MAX, 0, 1},
        {"sub-levels off, count short of the end", false, 3, 2, 1, false, 2, 1, 0},
        {"sub-levels off, count at the end", false, 3, 2, 3, true, 3, 0, 0},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        author.subLevels = c.subLevels;
        author.total = c.total;
        author.reward = false;
        SetSave(c.level, c.subLevel);
        Lumo_GamePlay* f = Open();
        const float before = f->SubLevelProgress->fillAmount();
        f->GameWin();
        if (c.subLevels) {
            EXPECT_FLOAT_EQ(f->SubLevelProgress->fillAmount(), c.fill);
        } else {
            EXPECT_FALSE(Shown(f->SubLevelPanel));
            EXPECT_EQ(f->SubLevelProgress->fillAmount(), before);
        }
        StepSeconds(1.4);
        EXPECT_FALSE(Shown(f->GameWinDialogue)) << "the dialog waits for its delay";
        StepSeconds(0.2);
        EXPECT_TRUE(Shown(f->GameWinDialogue));
        EXPECT_EQ(Shown(f->GameWinTitleObject), c.levelDone);
        EXPECT_EQ(Shown(f->SubLevelWinTitleObject), !c.levelDone);
        EXPECT_EQ(Saved("Level"), c.savedLevel);
        EXPECT_EQ(Saved("SubLevel"), c.savedSubLevel);
        EXPECT_TRUE(std::isfinite(f->SubLevelProgress->fillAmount()));
    }
}

// From a new save the first level takes two wins (it starts on sub-level 1), every later one
// three; the progress texts follow the level.
TEST_F(GamePlayFlow, LevelsFollowOneAnotherThroughReloads) {
    author.reward = false;
    Open();
    std::string seen;
    for (int win = 0; win < 5; ++win) {
        Lumo_GamePlay* f = Controller();
        seen += f->SubCurrentLevel->text + ">" + f->SubNextLevel->text + " ";
        f->GameWin();
        StepSeconds(1.6);
        seen += Shown(f->GameWinTitleObject) ? "L " : "s ";
        f->ReloadGame();
        Step();
    }
    EXPECT_EQ(seen, "1>2 s 1>2 L 2>3 s 2>3 s 2>3 L ");
    EXPECT_EQ(Saved("Level"), 3);
    EXPECT_EQ(Saved("SubLevel"), 0);
}

struct RewardCase {
    const char* name;
    bool win;
    RewardData reward;
    int32_t level;
    int score;
    int32_t coins;  // before
    int32_t paid, coinsAfter;
};

TEST_F(GamePlayFlow, RewardsArePaidByLevelScoreOrFlatAndSaturate) {
    const RewardCase cases[] = {
        {"win by level", true, {10, RewardMultipliers::Level}, 4, 0, 5, 40, 45},
        {"win by score, no score", true, {10, RewardMultipliers::Score}, 4, 0, 5, 0, 5},
        {"win by score", true, {5, RewardMultipliers::Score}, 4, 7, 5, 35, 40},
        {"loss pays the base", false, {10, RewardMultipliers::Level}, 4, 0, 5, 10, 15},
        {"huge product",
         true,
         {1000000, RewardMultipliers::Level},
         5000,
         0,
         0,
         INT32_MAX,
         INT32_MAX},
        {"full purse", true, {10, RewardMultipliers::Level}, 1, 0, INT32_MAX - 5, 10, INT32_MAX},
        {"negative base",
         false,
         {-10, RewardMultipliers::Level},
         1,
         0,
         INT32_MIN + 3,
         -10,
         INT32_MIN},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        author.gameReward = c.reward;
        author.revive = false;
        SetSave(c.level, 0, c.coins);
        Lumo_GamePlay* f = Open();
        Lumo_Demo* demo = f->gameObject()->AddComponent<Lumo_Demo>();
        demo->UpdateScore(c.score);
        if (c.win)
            demo->GameWin();
        else
            demo->GameLoose();
        EXPECT_FALSE(Shown(f->RewardPanel));
        StepSeconds(1.6);
        EXPECT_TRUE(Shown(f->RewardPanel));
        EXPECT_EQ(f->rewardAmount, c.paid);
        EXPECT_EQ(f->RewardText->text, std::to_string(c.paid));
        EXPECT_EQ(Saved("Coins"), c.coinsAfter);
    }
}

TEST_F(GamePlayFlow, WithoutTheRewardSystemNothingIsPaid) {
    author.reward = false;
    SetSave(3, 0, 7);
    Lumo_GamePlay* f = Open();
    EXPECT_FALSE(f->IsRewardsEnabled());
    f->GameWin();
    StepSeconds(1.6);
    EXPECT_FALSE(Shown(f->RewardPanel));
    EXPECT_EQ(Saved("Coins"), 7);
    f->OverrideRewardsValue(99);  // shows a figure, pays nothing
    EXPECT_EQ(f->RewardText->text, "99");
    EXPECT_EQ(Saved("Coins"), 7);
}

// The first outcome stands: a win after a loss, or a second of either, changes nothing.
TEST_F(GamePlayFlow, OnlyTheFirstOutcomeCounts) {
    for (bool lossFirst : {true, false}) {
        SCOPED_TRACE(lossFirst ? "loss, then win" : "win, then loss and win");
        author.revive = false;
        SetSave(2, 1, 0);
        Lumo_GamePlay* f = Open();
        if (lossFirst) {
            f->GameLoose();
            StepSeconds(1.6);
            f->GameWin();
        } else {
            f->GameWin();
            f->GameLoose();
            f->GameWin();
        }
        StepSeconds(1.6);
        EXPECT_EQ(Shown(f->GameLooseDialogue), lossFirst);
        EXPECT_EQ(Shown(f->GameWinDialogue), !lossFirst);
        EXPECT_EQ(Saved("SubLevel"), lossFirst ? 1 : 2);
        EXPECT_EQ(Saved("Coins"), lossFirst ? 10 : 20);
    }
}

// 3, 2, 1 and "GO" a second each in real time, gone after four, even with the game slowed to a
// crawl by the pause; the level's hook hears the end once.
TEST_F(GamePlayFlow, TheCountDownRunsInRealTime) {
    int completed = 0;
    GameManager::Instance().OnStartCounterCompleted.Add([&] { ++completed; });
    Lumo_GamePlay* f = Open();
    f->PauseGame();
    std::string seen;
    StepSeconds(0.5);
    for (int second = 0; second < 5; ++second) {
        seen += Shown(f->StartCounterObject) ? f->StartCounterText->text : "-";
        seen += " ";
        StepSeconds(1);
    }
    EXPECT_EQ(seen, "3 2 1 GO - ");
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(engine::Time::timeScale(), 0.01f, 1e-6);
}

TEST_F(GamePlayFlow, WithoutTheCountDownTheOverlayStaysHidden) {
    author.counter = false;
    int completed = 0;
    GameManager::Instance().OnStartCounterCompleted.Add([&] { ++completed; });
    Lumo_GamePlay* f = Open();
    EXPECT_FALSE(Shown(f->StartCounterObject));
    StepSeconds(5);
    EXPECT_EQ(completed, 0);
}

}  // namespace
