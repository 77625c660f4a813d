#pragma once
// The kit's controller of the gameplay screen, the frame around a level: when the screen is
// enabled it activates the selected player character and starts the count-down 3, 2, 1, "GO";
// it keeps the sub-level progress; when the game reports a win or a loss (through the game
// manager) it shows the result dialog after a delay, pays the reward and saves, and after a loss
// offers a revive for a rewarded video. It also pauses and resumes, and leaves a level through
// a gameplay ad and a reload of the main scene. What only the game knows (who takes the
// character's input, how a lost level goes on) it leaves to a game's subclass.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kit/gameplay/reward_data.h"
#include "kit/settings/project_info.h"
#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace Quillmark::Lumora::GamePlay {

class Lumo_GamePlay : public engine::Behaviour {
  public:
    // Set by the scene author.
    bool DeactivateOnStart = false;
    std::vector<PlayerAttributes> Players;
    bool RandomSpawn = false;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    bool EnableStartCounter = false;
    bool EnableScoring = false;
    bool EnableSublevelSystem = false;
    int32_t TotalSubLevels = 3;
    bool EnableRewardSystem = false;
    RewardData GameReward;
    float GameWinDelay = 0;
    float GameLooseDelay = 0;
    bool EnableReviveSystem = false;
    int32_t ReviveCountdown = 0;
    int32_t AdCounter = 3;
    Shared::PlacementNames PauseMenuPlacement = Shared::PlacementNames::PauseScreen;
    Shared::PlacementNames InterstitialPlacement = Shared::PlacementNames::GamePlayInterstitial;
    Shared::PlacementNames VideoAdPlacement = Shared::PlacementNames::GamePlayVideo;

    engine::Ref<engine::GameObject> ScorePanel;
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<engine::GameObject> SubLevelPanel;
    engine::Ref<engine::ui::Text> SubCurrentLevel;
    engine::Ref<engine::ui::Text> SubNextLevel;
    engine::Ref<engine::ui::Image> SubLevelProgress;
    engine::Ref<engine::GameObject> StartCounterObject;
    engine::Ref<engine::ui::Text> StartCounterText;
    engine::Ref<engine::GameObject> PauseDialogue;
    engine::Ref<engine::GameObject> ExitDialogue;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::ui::Text> RewardText;
    engine::Ref<engine::GameObject> GameWinDialogue;
    engine::Ref<engine::GameObject> GameWinTitleObject;
    engine::Ref<engine::GameObject> SubLevelWinTitleObject;
    engine::Ref<engine::GameObject> GameWinMenuButton;
    engine::Ref<engine::GameObject> GameWinNextButton;
    engine::Ref<engine::GameObject> GameLooseDialogue;
    engine::Ref<engine::ui::Button> ReviveButton;
    engine::Ref<engine::ui::Image> ReviveFill;

    // State.
    engine::Ref<engine::GameObject> currentPlayerObj;
    int currentPlayer = 0;
    int currentLevel = 0;
    int startCounter = 3;
    int currentSublevel = 0;
    int reviveCounter = 0;
    int rewardAmount = 0;
    int currentCounter = 1;
    bool GameEnded = false;
    std::optional<Settings::AdPlacements> PausePlacement;
    std::optional<Settings::AdPlacements> GameplayInterstitialPlacement;
    std::optional<Settings::AdPlacements> GameplayVideoPlacement;

    void OnEnable() override;
    void OnDisable() override;

    void InitializeController();
    void InitializeAds();
    void InitializeVariables();
    void InitializeUI();
    void UpdateSubLevelUI();
    void ActivatePlayer();
    void SpawnPlayer();

    // Outcomes, forwarded by the game manager.
    virtual void GameWin();
    virtual void GameLoose();
    virtual void UpdateScore();

    // Button handlers, bound in the scene. A button pressed twice in one frame acts once.
    void PauseGame();
    void ResumeGame();
    void LoadMainMenu();
    void ReloadGame();
    // The revive offer's buttons: watch the rewarded video, or let the offer go.
    void Revive();
    void DeclineRevive();

    void ShowGamePlayAd();
    void ButtonPressedSFX();
    void OverrideRewardsValue(int rewardVal);
    bool IsRewardsEnabled() const { return EnableRewardSystem; }
    void CalculateRewards(bool win);

    // Sub-levels in one level as the flow counts them: a level has at least one.
    int SubLevelsPerLevel() const { return TotalSubLevels > 0 ? TotalSubLevels : 1; }
    // A revive video has been asked for and has not closed yet.
    bool IsWaitingForReviveVideo() const { return waitingForVideo_; }

  protected:
    // The game's share of the start-up: the activated character goes to the game's input and
    // level.
    virtual void PlayerActivated(engine::GameObject* /*player*/) {}
    // A watched revive video has taken the loss back: the game's level goes on.
    virtual void LevelRevived() {}

    engine::Routine StartCounterRoutine();
    engine::Routine GameWinRoutine();
    engine::Routine GameLooseRoutine();
    engine::Routine ReviveRoutine();

  private:
    enum class Press { Pause, Resume, Leave, Revive, Decline, Count };
    // False for a second press of the same button within one frame.
    bool FirstPressThisFrame(Press press);
    void ShowPlacement(Shared::PlacementNames name, const std::optional<Settings::AdPlacements>& p);
    void LeaveLevel();
    void OnReviveVideoCompleted();
    void OnReviveVideoClosed();
    void HideReviveOffer();

    // The frame of each button's last press.
    std::array<long, static_cast<size_t>(Press::Count)> lastPress_{-1, -1, -1, -1, -1};
    bool paused_ = false;
    bool leaving_ = false;
    bool waitingForVideo_ = false;
    bool offerOpen_ = false;
    engine::RoutineHandle lossRoutine_;
    engine::RoutineHandle reviveRoutine_;
};

}  // namespace Quillmark::Lumora::GamePlay
