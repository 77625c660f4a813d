/*
 * Runs one level's screen from enabling to leaving. OnEnable looks up the ad placements,
 * subscribes to the session's initialized event, starts the session and then listens for the end
 * of rewarded videos; the initialized event leads to InitializeController, which resets the state
 * and sets up the screen. An outcome sets GameEnded and starts a routine that opens the dialog
 * after a delay and pays any reward; a loss may also start a second routine for the revive offer.
 * GameEnded, offerOpen_, waitingForVideo_ and leaving_ together decide which presses and video
 * events still count.
 */
#include "kit/gameplay/lumo_gameplay.h"

#include <algorithm>
#include <limits>
#include <string>

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/lumo_game_session.h"
#include "kit/shared/shared_utils.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/adloom.h"
#include "mediation/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/services/ad_sdk.h"

namespace Quillmark::Lumora::GamePlay {

using Adloom::AdsManager;
using Generic::Lumo_GameSession;
using Generic::Lumo_SaveSystem;
using Generic::Lumo_SFXController;
using Generic::SaveData;
using Settings::LumoSettings;
using Shared::PlacementNames;
using Shared::SharedUtils;
using Shared::SoundType;

namespace {

constexpr const char* kGamePlayScene = "GamePlay";

// Sums and products are formed in 64 bits and pinned here, so a level already at the 32-bit
// maximum stays there instead of wrapping to a negative number.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// May be null, so callers test the result before each use; without it the screen still runs, but
// progress and coins are not recorded.
SaveData* Save() {
    return SaveData::Instance.get().get();
}

}  // namespace

// ---- start-up ----------------------------------------------------------------------------------

void Lumo_GamePlay::OnEnable() {
    InitializeAds();
    auto& session = Lumo_GameSession::Instance();
    // Subscribed before InitializeGame, so an event raised inside that call is not missed.
    engine::SubscribeOnce(session.OnGameInitialized, this, [this] { InitializeController(); });
    session.InitializeGame();
    session.InitializeGC();
    AdsManager::HideBanner();
    if (Lumo_SFXController* sound = Lumo_SFXController::Available())
        sound->CrossFadeMusicLoop(SoundType::GamePlayMusic);

    // The revive video's end, whichever way it ends; only a video this screen asked for counts.
    Adloom::Adloom::OnRewardedVideoCompleted.Add([this] { OnReviveVideoCompleted(); }, this);
    auto& sdk = engine::GetService<services::AdSdk>();
    // Closing and failing to show both end the wait. Without the second, a video that never
    // appeared would leave waitingForVideo_ set, and Revive would refuse later offers.
    sdk.RewardedVideoClosed.Add([this] { OnReviveVideoClosed(); }, this);
    sdk.RewardedVideoShowFailed.Add([this](const std::string&) { OnReviveVideoClosed(); }, this);
}

void Lumo_GamePlay::OnDisable() {
    // Enabled again, it subscribes again: the old subscriptions must not run twice.
    if (Lumo_GameSession::HasInstance())
        Lumo_GameSession::Instance().OnGameInitialized.Remove(this);
    Adloom::Adloom::OnRewardedVideoCompleted.Remove(this);
    if (auto* sdk = engine::Engine::Current().services().Find<services::AdSdk>()) {
        sdk->RewardedVideoClosed.Remove(this);
        sdk->RewardedVideoShowFailed.Remove(this);
    }
    // The handlers that would clear this flag were just removed, so it has to be cleared by hand.
    waitingForVideo_ = false;
}

// Looked up once per enabling. A name the settings do not define leaves its optional empty, which
// ShowPlacement reports when the ad is due.
void Lumo_GamePlay::InitializeAds() {
    PausePlacement = LumoSettings::GetPlacementByName(PauseMenuPlacement);
    GameplayInterstitialPlacement = LumoSettings::GetPlacementByName(InterstitialPlacement);
    GameplayVideoPlacement = LumoSettings::GetPlacementByName(VideoAdPlacement);
}

// The order matters: the UI reads the sub-level count set by InitializeVariables, ActivatePlayer
// uses the player index set there, and SpawnPlayer moves the object that ActivatePlayer stored.
void Lumo_GamePlay::InitializeController() {
    InitializeVariables();
    InitializeUI();
    ActivatePlayer();
    SpawnPlayer();
}

void Lumo_GamePlay::InitializeVariables() {
    auto& session = Lumo_GameSession::Instance();
    session.Score = 0;
    currentCounter = 1;
    startCounter = 3;
    rewardAmount = 0;
    GameEnded = false;
    paused_ = false;
    leaving_ = false;
    waitingForVideo_ = false;
    offerOpen_ = false;
    // No frame has the number -1, so the first press of each button is accepted.
    lastPress_.fill(-1);
    const SaveData* save = Save();
    currentSublevel = save ? save->SubLevel : 0;
    // A count from the file outside the level's range would show a bar past its ends.
    if (EnableSublevelSystem) currentSublevel = std::clamp(currentSublevel, 0, SubLevelsPerLevel());
    currentLevel = save ? save->Level : 1;
    currentPlayer = session.CurrentPlayer;
}

void Lumo_GamePlay::InitializeUI() {
    for (auto* o :
         {PauseDialogue.Get(), ExitDialogue.Get(), GameLooseDialogue.Get(), GameWinDialogue.Get(),
          RewardPanel.Get(), GameWinTitleObject.Get(), SubLevelWinTitleObject.Get()})
        SetShown(o, false);
    if (ReviveButton) SetShown(ReviveButton->gameObject(), false);
    if (EnableSublevelSystem) {
        UpdateSubLevelUI();
        SetShown(SubLevelPanel.Get(), true);
        SetShown(GameWinMenuButton.Get(), true);
        SetShown(GameWinNextButton.Get(), true);
    } else {
        SetShown(SubLevelPanel.Get(), false);
        // Only a level with sub-levels offers the next button; the menu button is shown either
        // way, so a win always has a way out.
        SetShown(GameWinNextButton.Get(), false);
        SetShown(GameWinMenuButton.Get(), true);
    }
    if (EnableStartCounter) {
        SetShown(StartCounterObject.Get(), true);
        StartCoroutine(StartCounterRoutine());
    } else {
        SetShown(StartCounterObject.Get(), false);
    }
    SetShown(ScorePanel.Get(), EnableScoring);
}

// Prefers the saved level and falls back to currentLevel without a save. One sub-level done out of
// three fills the bar to a third; the divisor is at least 1, so it never divides by zero.
void Lumo_GamePlay::UpdateSubLevelUI() {
    const int32_t level = Save() ? Save()->Level : currentLevel;
    if (SubCurrentLevel) SubCurrentLevel->text = std::to_string(level);
    if (SubNextLevel) SubNextLevel->text = std::to_string(Saturated(int64_t{level} + 1));
    if (SubLevelProgress)
        SubLevelProgress->SetFillAmount(static_cast<float>(currentSublevel) /
                                        static_cast<float>(SubLevelsPerLevel()));
}

void Lumo_GamePlay::ActivatePlayer() {
    if (Players.empty()) {
        engine::Log::Error("No Players have been assigned in the inspector !");
        return;
    }
    if (DeactivateOnStart)
        for (const PlayerAttributes& p : Players) SetShown(p.PlayerObject.Get(), false);
    int index = currentPlayer;
    if (index < 0 || index >= static_cast<int>(Players.size())) {
        engine::Log::Warning("There is no player character " + std::to_string(index) +
                             "; the first one plays.");
        index = 0;
    }
    engine::GameObject* player = Players[static_cast<size_t>(index)].PlayerObject.Get();
    // Stored before the null check, so an entry without an object clears the previous character
    // and SpawnPlayer then does nothing.
    currentPlayerObj.Reset(player);
    if (!player) {
        engine::Log::Error("Player character " + std::to_string(index) + " has no object.");
        return;
    }
    player->SetActive(true);
    // Called before SpawnPlayer, so a subclass sees the character at its scene position, not yet
    // at a random spawn point.
    PlayerActivated(player);
}

void Lumo_GamePlay::SpawnPlayer() {
    if (!RandomSpawn || !currentPlayerObj) return;
    if (SpawnPoints.empty()) {
        engine::Log::Warning("Random spawn is on but no spawn points are assigned.");
        return;
    }
    // The integer range leaves out its upper end, so the index stays below size(); the empty list
    // was turned away above.
    const auto& point = SpawnPoints[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(SpawnPoints.size())))];
    if (!point) {
        engine::Log::Warning("A spawn point has no object; the character stays where it is.");
        return;
    }
    currentPlayerObj->transform()->SetPosition(point->position());
    currentPlayerObj->transform()->SetRotation(point->rotation());
}

// ---- count-down --------------------------------------------------------------------------------

engine::Routine Lumo_GamePlay::StartCounterRoutine() {
    // Shows 3, 2, 1 and "GO" for one second each, so StartCounterComplete is called about four
    // seconds after the start. The waits use real time, so the time scale set by PauseGame does
    // not stretch them.
    startCounter = 3;
    if (StartCounterText) StartCounterText->text = std::to_string(startCounter);
    co_await engine::WaitForSecondsRealtime{1.f};
    for (;;) {
        // The old value is tested, not the new one: "GO" is shown when the counter reaches 0, and
        // only the following pass, which finds 0 and leaves -1, ends the count.
        const int before = startCounter--;
        if (before == 0) {
            SetShown(StartCounterObject.Get(), false);
            Lumo_GameSession::Instance().StartCounterComplete();
            co_return;
        }
        if (StartCounterText)
            StartCounterText->text = startCounter == 0 ? "GO" : std::to_string(startCounter);
        co_await engine::WaitForSecondsRealtime{1.f};
    }
}

// ---- outcomes ----------------------------------------------------------------------------------

void Lumo_GamePlay::GameWin() {
    // Win and loss share this flag, so the first outcome reported stands and later ones are
    // ignored until a revive clears it.
    if (GameEnded) return;
    GameEnded = true;
    if (EnableSublevelSystem) {
        // A count already at its end (the app stopped between a win and its result step) makes
        // this win the one that completes the level.
        const int a = std::min(Saturated(int64_t{currentSublevel} + 1), SubLevelsPerLevel());
        currentSublevel = a;
        // Recorded in memory at once; GameWinRoutine asks for the write to disk after its delay.
        if (SaveData* save = Save()) save->SubLevel = a;
        UpdateSubLevelUI();
    }
    StartCoroutine(GameWinRoutine());
}

engine::Routine Lumo_GamePlay::GameWinRoutine() {
    co_await engine::WaitForSeconds{GameWinDelay};
    SetShown(GameWinDialogue.Get(), true);
    if (Lumo_SFXController* sound = Lumo_SFXController::Available())
        sound->PlaySingleSFX(SoundType::LevelComplete);
    SaveData* save = Save();
    // With sub-levels on and three per level, a win that raised the count from 2 to 3 takes the
    // other branch: the saved count returns to 0 and the saved level goes up by one.
    if (currentSublevel != SubLevelsPerLevel()) {
        SetShown(SubLevelWinTitleObject.Get(), true);
    } else {
        if (save) {
            save->SubLevel = 0;
            save->Level = Saturated(int64_t{save->Level} + 1);
        }
        SetShown(GameWinTitleObject.Get(), true);
    }
    // The reward uses currentLevel, which was read at start-up and is not raised above, so winning
    // level 4 pays for 4 although the save already holds 5.
    if (EnableRewardSystem) CalculateRewards(true);
    // The result dialog opens in this frame: the disk's flush must not hold it.
    Lumo_SaveSystem::SaveProgressInBackground();
}

void Lumo_GamePlay::GameLoose() {
    if (GameEnded) return;
    GameEnded = true;
    // The handle is kept so that a revive can cancel the loss dialog if it has not opened yet. The
    // offer runs beside this routine and does not wait for the dialog.
    lossRoutine_ = StartCoroutine(GameLooseRoutine());
    if (EnableReviveSystem && AdsManager::IsRewardVideoAvailable()) {
        offerOpen_ = true;
        if (ReviveButton) SetShown(ReviveButton->gameObject(), true);
        reviveRoutine_ = StartCoroutine(ReviveRoutine());
    } else if (ReviveButton) {
        SetShown(ReviveButton->gameObject(), false);
    }
}

engine::Routine Lumo_GamePlay::GameLooseRoutine() {
    co_await engine::WaitForSeconds{GameLooseDelay};
    SetShown(GameLooseDialogue.Get(), true);
    if (Lumo_SFXController* sound = Lumo_SFXController::Available())
        sound->PlaySingleSFX(SoundType::LevelFailed);
    if (EnableRewardSystem) CalculateRewards(false);
}

// A length of 2 sets the fill to 1, then 0.5 after one second and 0 after two, and the offer
// closes after three: it stays open one second longer than its length. A length of zero or less
// closes it after one second.
engine::Routine Lumo_GamePlay::ReviveRoutine() {
    const int length = std::max(ReviveCountdown, 0);
    reviveCounter = length;
    if (ReviveFill) ReviveFill->SetFillAmount(1.f);
    for (;;) {
        co_await engine::WaitForSeconds{1.f};
        --reviveCounter;
        if (reviveCounter < 0) break;
        // Only a positive length gets here.
        if (ReviveFill)
            ReviveFill->SetFillAmount(static_cast<float>(reviveCounter) /
                                      static_cast<float>(length));
    }
    // Closes the offer directly, because HideReviveOffer would also stop the routine that is
    // running here.
    offerOpen_ = false;
    if (ReviveButton) SetShown(ReviveButton->gameObject(), false);
}

void Lumo_GamePlay::UpdateScore() {
    if (ScoreText) ScoreText->text = std::to_string(Lumo_GameSession::Instance().Score);
}

// A win pays the base amount times the level or the score: base 50 at level 4 gives 200. A loss
// pays the base amount alone. Each call adds coins again, so call it once per outcome.
void Lumo_GamePlay::CalculateRewards(bool win) {
    int64_t amount = GameReward.BaseAmount;
    if (win) {
        const int64_t units = GameReward.MultiplierCondition == Shared::RewardMultipliers::Level
                                  ? int64_t{currentLevel}
                                  : int64_t{Lumo_GameSession::Instance().Score};
        amount = units * GameReward.BaseAmount;  // both within 32 bits: no overflow in 64
    }
    rewardAmount = Saturated(amount);
    if (SaveData* save = Save()) save->AddCoins(rewardAmount);
    // GameLooseRoutine has no save of its own and relies on this one to keep the coins.
    Lumo_SaveSystem::SaveProgressInBackground();
    if (RewardText) RewardText->text = std::to_string(rewardAmount);
    SetShown(RewardPanel.Get(), true);
}

// Changes only the label; rewardAmount and the coins already added stay as they were. A later
// CalculateRewards overwrites the text.
void Lumo_GamePlay::OverrideRewardsValue(int rewardVal) {
    if (RewardText) RewardText->text = std::to_string(rewardVal);
}

// ---- revive ------------------------------------------------------------------------------------

void Lumo_GamePlay::Revive() {
    if (!FirstPressThisFrame(Press::Revive)) return;
    // Only an open offer can be taken.
    if (!offerOpen_ || !GameEnded || waitingForVideo_ || leaving_) return;
    Adloom::Adloom* adloom = Adloom::Adloom::Instance.Get();
    // Availability was checked when the offer opened, but the video may be gone by the time of the
    // press, so it is checked again.
    if (!adloom || !AdsManager::IsRewardVideoAvailable()) {
        SharedUtils::ShowWarning_Lumo("No rewarded video to revive with.");
        HideReviveOffer();
        return;
    }
    // The offer is taken: its count-down stops, and only the video's end decides.
    HideReviveOffer();
    // Set before the video is requested, so that an end or a failure reported from inside the call
    // still finds the flag set.
    waitingForVideo_ = true;
    adloom->ShowRewardedVideo();
}

// Only the offer goes away; the loss routine keeps running and its dialog still opens.
void Lumo_GamePlay::DeclineRevive() {
    if (!FirstPressThisFrame(Press::Decline)) return;
    HideReviveOffer();
}

void Lumo_GamePlay::HideReviveOffer() {
    offerOpen_ = false;
    StopCoroutine(reviveRoutine_);
    if (ReviveButton) SetShown(ReviveButton->gameObject(), false);
}

void Lumo_GamePlay::OnReviveVideoCompleted() {
    if (!waitingForVideo_ || !GameEnded || leaving_) return;
    // Cleared first, so a repeated completion event for the same video cannot revive twice.
    waitingForVideo_ = false;
    // The level goes on: the loss is taken back, with its dialog.
    StopCoroutine(lossRoutine_);
    for (auto* o : {GameLooseDialogue.Get(), RewardPanel.Get()}) SetShown(o, false);
    // Lets GameWin and GameLoose take effect again; it is cleared before LevelRevived, so an
    // outcome reported from inside that hook counts.
    GameEnded = false;
    LevelRevived();
}

void Lumo_GamePlay::OnReviveVideoClosed() {
    // Closed before its end: no reward, nothing revived; the loss dialog stays with its ways out.
    waitingForVideo_ = false;
}

// ---- pause -------------------------------------------------------------------------------------

void Lumo_GamePlay::ShowPlacement(PlacementNames name,
                                  const std::optional<Settings::AdPlacements>& placement) {
    // The settings entry only decides whether there is an ad to show; the name is what the ads
    // manager receives.
    if (placement)
        AdsManager::ShowAds(name);
    else
        SharedUtils::ShowWarning_Lumo("Placement not defined for " + Shared::ToString(name) +
                                      " in LumoSettings !");
}

void Lumo_GamePlay::PauseGame() {
    // The press is recorded before the other conditions are tested, so it counts as this frame's
    // press even when it is refused.
    if (!FirstPressThisFrame(Press::Pause) || paused_ || leaving_) return;
    paused_ = true;
    ShowPlacement(PauseMenuPlacement, PausePlacement);
    ButtonPressedSFX();
    SetShown(PauseDialogue.Get(), true);
    if (Lumo_SFXController* sound = Lumo_SFXController::Available()) sound->PauseMusicLoop();
    engine::Time::SetTimeScale(LumoSettings::GetPauseTimeScale());
}

void Lumo_GamePlay::ResumeGame() {
    if (!FirstPressThisFrame(Press::Resume) || leaving_) return;
    paused_ = false;
    engine::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    SetShown(PauseDialogue.Get(), false);
    if (Lumo_SFXController* sound = Lumo_SFXController::Available()) sound->ResumMusicLoop();
}

void Lumo_GamePlay::ButtonPressedSFX() {
    if (Lumo_SFXController* sound = Lumo_SFXController::Available())
        sound->PlaySingleSFX(SoundType::ButtonPressed);
}

// ---- leaving -----------------------------------------------------------------------------------

void Lumo_GamePlay::LoadMainMenu() {
    // Shares Press::Leave with ReloadGame and ends in the same LeaveLevel, so pressing both
    // buttons in one frame leaves only once.
    if (FirstPressThisFrame(Press::Leave)) LeaveLevel();
}

void Lumo_GamePlay::ReloadGame() {
    if (FirstPressThisFrame(Press::Leave)) LeaveLevel();
}

void Lumo_GamePlay::LeaveLevel() {
    // One way out per level: the scene goes at the end of this frame.
    if (leaving_) return;
    leaving_ = true;
    ShowGamePlayAd();
    // Left from the pause dialog: the next scene must not start slowed down and silent.
    if (paused_) {
        paused_ = false;
        if (Lumo_SFXController* sound = Lumo_SFXController::Available()) sound->ResumMusicLoop();
    }
    // Done whether or not the level was paused, so the scene load always starts from the default
    // time scale.
    engine::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    engine::Engine::Current().LoadScene(kGamePlayScene);
}

void Lumo_GamePlay::ShowGamePlayAd() {
    // Zero means the next ad is a video. With AdCounter 3, successive calls without a reset
    // between them go from 1 to 2 with an interstitial, from 2 to 0 with another, and from 0 back
    // to 1 with the video. An AdCounter below 2 is never matched, which leaves interstitials only.
    if (currentCounter != 0) {
        ShowPlacement(InterstitialPlacement, GameplayInterstitialPlacement);
        // Holding the counter at the maximum avoids signed overflow, which is undefined behaviour
        // in C++.
        const int next =
            currentCounter == std::numeric_limits<int>::max() ? currentCounter : currentCounter + 1;
        currentCounter = next == AdCounter ? 0 : next;
    } else {
        currentCounter = 1;
        ShowPlacement(VideoAdPlacement, GameplayVideoPlacement);
    }
}

// Not a plain query: a true result stores the current frame for that button, so a second call in
// the same frame returns false. Ask once per handler.
bool Lumo_GamePlay::FirstPressThisFrame(Press press) {
    long& last = lastPress_[static_cast<size_t>(press)];
    const long now = engine::Time::frameCount();
    if (last == now) return false;
    last = now;
    return true;
}

}  // namespace Quillmark::Lumora::GamePlay
