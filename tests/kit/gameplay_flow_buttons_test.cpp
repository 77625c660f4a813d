// The gameplay flow's buttons: pause and resume, the revive offer and its rewarded video, the
// gameplay ad on the way out, and buttons pressed twice in one frame.
#include <climits>
#include <cmath>
#include <functional>

#include "game/sound_controller_object.h"
#include "gameplay_flow_fixture.h"

using Quillmark::Lumora::GamePlay::Lumo_GamePlay;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Shared::PlacementNames;
using Quillmark::Shared::SoundType;
using testing_support::RecordingSfx;

namespace {

using GamePlayButtons = testing_support::GamePlayFlowTest;
using Names = std::vector<std::string>;

TEST_F(GamePlayButtons, PauseSlowsTheGameAndHoldsTheMusicUntilResumed) {
    StartAds();
    Lumo_SFXController* sound = BuildSoundController();
    Lumo_GamePlay* f = Open();
    StepSeconds(1.5);  // the cross-fade into the gameplay music
    ASSERT_TRUE(sound->BGAudioSource->isPlaying());
    Forget();
    f->PauseGame();
    EXPECT_TRUE(Shown(f->PauseDialogue));
    EXPECT_NEAR(engine::Time::timeScale(), 0.01f, 1e-6);
    EXPECT_TRUE(sound->BGAudioSource->isPaused());
    EXPECT_EQ(AdsAskedFor(), Names{"PauseScreen"});
    Step();
    f->ResumeGame();
    EXPECT_FALSE(Shown(f->PauseDialogue));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(sound->BGAudioSource->isPlaying());
}

// A level can be won while paused, at the slowed pace: the result's delay stretches with it.
TEST_F(GamePlayButtons, AWinWhilePausedWaitsInGameTime) {
    author.reward = false;
    Lumo_GamePlay* f = Open();
    f->PauseGame();
    f->GameWin();
    StepSeconds(10);
    EXPECT_FALSE(Shown(f->GameWinDialogue)) << "0.1 s of game time has passed";
    Step();
    f->ResumeGame();
    StepSeconds(1.5);
    EXPECT_TRUE(Shown(f->GameWinDialogue));
}

TEST_F(GamePlayButtons, APlacementMissingFromTheSettingsIsSkippedWithAWarning) {
    StartAds();
    Place({});
    Lumo_GamePlay* f = Open();
    Forget();
    f->PauseGame();
    EXPECT_EQ(AdsAskedFor(), Names{"missing PauseScreen"});
    EXPECT_TRUE(Shown(f->PauseDialogue)) << "the pause goes on without its ad";
    EXPECT_NEAR(engine::Time::timeScale(), 0.01f, 1e-6);
}

struct RotationCase {
    const char* name;
    int32_t adCounter;
    std::vector<PlacementNames> placements;
    Names asked;
};

// The counter starts at 1 on every gameplay screen and goes round AdCounter calls, the last of
// which shows the video placement.
TEST_F(GamePlayButtons, TheGameplayAdGoesRoundItsCounter) {
    using P = PlacementNames;
    const std::string I = "GamePlayInterstitial", V = "GamePlayVideo";
    const RotationCase cases[] = {
        {"three", 3, {P::GamePlayInterstitial, P::GamePlayVideo}, {I, I, V, I, I, V}},
        {"two", 2, {P::GamePlayInterstitial, P::GamePlayVideo}, {I, V, I, V, I, V}},
        {"one: never the video", 1, {P::GamePlayInterstitial, P::GamePlayVideo}, {I, I, I, I}},
        {"no interstitial placement",
         3,
         {P::GamePlayVideo},
         {"missing " + I, "missing " + I, V, "missing " + I}},
        {"no video placement", 3, {P::GamePlayInterstitial}, {I, I, "missing " + V, I}},
    };
    StartAds();
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        author.adCounter = c.adCounter;
        Place(c.placements);
        Lumo_GamePlay* f = Open();
        Forget();
        for (size_t i = 0; i < c.asked.size(); ++i) f->ShowGamePlayAd();
        EXPECT_EQ(AdsAskedFor(), c.asked);
    }
}

// Leaving shows the gameplay ad and reloads the scene, which opens at normal speed even when it
// was left from the pause dialog.
TEST_F(GamePlayButtons, LeavingShowsTheAdAndReloadsAtNormalSpeed) {
    StartAds();
    Lumo_GamePlay* f = Open();
    const uint64_t first = f->InstanceId();
    f->PauseGame();
    Step();
    sdk->InterstitialReady();  // the pause's ad used the last one
    Forget();
    f->LoadMainMenu();
    EXPECT_EQ(AdsAskedFor(), Names{"GamePlayInterstitial"});
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
    Step();
    ASSERT_NE(Controller(), nullptr);
    EXPECT_NE(Controller()->InstanceId(), first) << "a fresh scene";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Controller()->currentCounter, 1);
}

struct ReviveCase {
    const char* name;
    int32_t countdown;
    std::vector<float> fills;  // half a second after the loss, then every second
};

TEST_F(GamePlayButtons, TheReviveOfferCountsDownItsFill) {
    const ReviveCase cases[] = {
        {"five seconds", 5, {1, 0.8f, 0.6f, 0.4f, 0.2f, 0}},
        {"one second", 1, {1, 0}},
        {"no time", 0, {1}},
        {"negative", -3, {1}},
    };
    StartAds();
    for (const ReviveCase& c : cases) {
        SCOPED_TRACE(c.name);
        author.reviveCountdown = c.countdown;
        Lumo_GamePlay* f = Open();
        f->GameLoose();
        EXPECT_TRUE(ReviveShown(*f));
        StepSeconds(0.5);
        for (float fill : c.fills) {
            EXPECT_TRUE(ReviveShown(*f));
            EXPECT_TRUE(std::isfinite(f->ReviveFill->fillAmount()));
            EXPECT_NEAR(f->ReviveFill->fillAmount(), fill, 1e-5);
            StepSeconds(1);
        }
        EXPECT_FALSE(ReviveShown(*f)) << "gone a second after the fill ran out";
        EXPECT_TRUE(Shown(f->GameLooseDialogue)) << "the loss dialog stays";
    }
}

TEST_F(GamePlayButtons, NoReviveIsOfferedWithoutAVideoOrTheSystem) {
    StartAds();
    for (auto [video, system] : {std::pair{false, true}, std::pair{true, false}}) {
        SCOPED_TRACE(video ? "system off" : "no video");
        author.revive = system;
        sdk->rewardedVideoAvailable = video;
        Lumo_GamePlay* f = Open();
        f->GameLoose();
        StepSeconds(1.6);
        EXPECT_TRUE(Shown(f->GameLooseDialogue));
        EXPECT_FALSE(ReviveShown(*f));
        f->Revive();  // a stray press shows nothing
        EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 0);
    }
}

// Watched to the end, the video takes the loss back and the level goes on; closed early it
// revives nothing; a video this screen did not ask for revives nothing either.
TEST_F(GamePlayButtons, ARewardedVideoWatchedToTheEndTakesTheLossBack) {
    StartAds();
    Lumo_GamePlay* f = Open();
    f->GameLoose();
    StepSeconds(1.6);
    sdk->RewardedVideoRewarded.Invoke();  // someone else's video
    Step();
    EXPECT_TRUE(f->GameEnded);

    f->Revive();
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1);
    EXPECT_FALSE(ReviveShown(*f)) << "the offer is taken";
    EXPECT_TRUE(f->IsWaitingForReviveVideo());
    sdk->RewardedVideoRewarded.Invoke();
    sdk->RewardedVideoClosed.Invoke();
    EXPECT_FALSE(f->GameEnded);
    EXPECT_FALSE(Shown(f->GameLooseDialogue));
    EXPECT_FALSE(Shown(f->RewardPanel));

    // The level can end again, and the offer comes with the new loss.
    Step();
    f->GameLoose();
    EXPECT_TRUE(ReviveShown(*f));
    StepSeconds(1.6);
    EXPECT_TRUE(Shown(f->GameLooseDialogue));
}

TEST_F(GamePlayButtons, ARewardedVideoClosedEarlyRevivesNothing) {
    StartAds();
    Lumo_GamePlay* f = Open();
    f->GameLoose();
    StepSeconds(1.6);
    f->Revive();
    sdk->RewardedVideoClosed.Invoke();
    EXPECT_FALSE(f->IsWaitingForReviveVideo());
    sdk->RewardedVideoRewarded.Invoke();  // late, and not for this screen any more
    EXPECT_TRUE(f->GameEnded);
    EXPECT_TRUE(Shown(f->GameLooseDialogue));
    EXPECT_FALSE(ReviveShown(*f));
    // A failed show ends the wait the same way.
    Lumo_GamePlay* g = Open();
    g->GameLoose();
    Step();
    g->Revive();
    sdk->RewardedVideoShowFailed.Invoke("no fill");
    EXPECT_FALSE(g->IsWaitingForReviveVideo());
    EXPECT_TRUE(g->GameEnded);
}

TEST_F(GamePlayButtons, DecliningTheOfferHidesItAndLeavesTheDialog) {
    StartAds();
    Lumo_GamePlay* f = Open();
    f->GameLoose();
    StepSeconds(1.6);
    f->DeclineRevive();
    EXPECT_FALSE(ReviveShown(*f));
    const float fill = f->ReviveFill->fillAmount();
    StepSeconds(2);
    EXPECT_EQ(f->ReviveFill->fillAmount(), fill) << "its count-down stopped";
    EXPECT_TRUE(Shown(f->GameLooseDialogue));
}

struct DoublePress {
    const char* name;
    std::function<void(Lumo_GamePlay&)> before;  // in an earlier frame
    std::function<void(Lumo_GamePlay&)> press;
    std::function<void(Lumo_GamePlay&)> once;  // checks the job was done once
};

TEST_F(GamePlayButtons, AButtonPressedTwiceInOneFrameActsOnce) {
    RecordingSfx& sfx = Sfx();
    auto clicks = [&sfx] { return sfx.Count(SoundType::ButtonPressed); };
    auto leftOnce = [this](Lumo_GamePlay& f) {
        EXPECT_EQ(AdsAskedFor(), Names{"GamePlayInterstitial"});
        EXPECT_EQ(f.currentCounter, 2);
    };
    const DoublePress cases[] = {
        {"pause", nullptr, [](Lumo_GamePlay& f) { f.PauseGame(); },
         [&](Lumo_GamePlay&) {
             EXPECT_EQ(AdsAskedFor(), Names{"PauseScreen"});
             EXPECT_EQ(clicks(), 1);
         }},
        {"resume", [](Lumo_GamePlay& f) { f.PauseGame(); },
         [](Lumo_GamePlay& f) { f.ResumeGame(); }, [&](Lumo_GamePlay&) { EXPECT_EQ(clicks(), 1); }},
        {"menu", nullptr, [](Lumo_GamePlay& f) { f.LoadMainMenu(); }, leftOnce},
        {"next", nullptr, [](Lumo_GamePlay& f) { f.ReloadGame(); }, leftOnce},
        {"revive", [](Lumo_GamePlay& f) { f.GameLoose(); }, [](Lumo_GamePlay& f) { f.Revive(); },
         [this](Lumo_GamePlay&) { EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1); }},
    };
    StartAds();
    for (const DoublePress& c : cases) {
        SCOPED_TRACE(c.name);
        Lumo_GamePlay* f = Open();
        if (c.before) c.before(*f);
        Step();
        Forget();
        sfx.played.clear();
        c.press(*f);
        c.press(*f);
        c.once(*f);
        Step();  // a reload, if the press asked for one
    }
}

// The pause button, if a press gets past the dialog a frame later, does not pause twice.
TEST_F(GamePlayButtons, PausingAPausedGameDoesNothing) {
    StartAds();
    Lumo_GamePlay* f = Open();
    f->PauseGame();
    Step();
    Forget();
    f->PauseGame();
    EXPECT_TRUE(AdsAskedFor().empty());
}

TEST_F(GamePlayButtons, MissingPlayersAndSpawnPointsAreLoggedAndTheLevelGoesOn) {
    author.players = 0;
    Lumo_GamePlay* f = Open();
    EXPECT_TRUE(log().Contains("No Players have been assigned in the inspector !"));
    EXPECT_EQ(f->currentPlayerObj.Get(), nullptr);
    EXPECT_TRUE(Shown(f->StartCounterObject));
    f->GameWin();
    StepSeconds(1.6);
    EXPECT_TRUE(Shown(f->GameWinDialogue));

    author.players = 2;
    author.randomSpawn = true;
    GameManager::Instance().CurrentPlayer = 5;  // no such character
    f = Open();
    EXPECT_TRUE(log().Contains("Random spawn is on but no spawn points are assigned."));
    EXPECT_EQ(f->currentPlayerObj.Get(), players[0]) << "the first character plays";
    EXPECT_TRUE(players[0]->activeSelf());
    EXPECT_FALSE(players[1]->activeSelf());

    GameManager::Instance().CurrentPlayer = 1;
    author.spawnPoints = {{3, 0, 4}, {3, 0, 4}};
    f = Open();
    EXPECT_EQ(f->currentPlayerObj.Get(), players[1]);
    EXPECT_FALSE(players[0]->activeSelf());
    EXPECT_EQ(players[1]->transform()->position(), glm::vec3(3, 0, 4));
}

}  // namespace
