/*
 * Puts the gameplay controller on the gameplay screen, sets this game's rules on it and hands it
 * the widgets it drives. The order matters: the controller component is added first because the
 * result dialogs and the button handlers need it, then the count-down and the dialogs are built,
 * and their parts are stored in the controller before the dialogs are hidden. From then on control
 * runs from a button through Bind into a method of the controller, which shows and hides the
 * widgets through its references.
 */
#include "game/screens/gameplay_screen.h"

#include <functional>

#include "game/screens/arena_gameplay.h"
#include "game/screens/pause_dialog.h"
#include "game/screens/result_dialogs.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/start_counter_overlay.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using Quillmark::Lumora::GamePlay::Lumo_GamePlay;
using Quillmark::Shared::RewardMultipliers;

namespace screens {
namespace {

// Connects a button to a member function of the flow. A null button is skipped, and the Ref is
// checked at each press, so a press after the flow is gone does nothing.
void Bind(ui::Button* button, Lumo_GamePlay* flow, void (Lumo_GamePlay::*handler)()) {
    if (!button) return;
    Ref<Lumo_GamePlay> target(flow);
    button->onClick.AddListener(
        [target, handler] {
            if (Lumo_GamePlay* f = target.Get()) (f->*handler)();
        },
        button);
}

}  // namespace

Lumo_GamePlay* BuildGamePlayFlow(GameObject* gamePlayScreen, const GamePlayFlowParts& parts) {
    auto* flow = gamePlayScreen->AddComponent<ArenaGamePlay>();
    flow->touchController.Reset(parts.touch);
    flow->gameManager.Reset(parts.level);
    flow->DeactivateOnStart = true;
    // The order of the list is kept, because a character is selected by its index.
    for (const auto& player : parts.players) flow->Players.push_back({player});
    flow->EnableStartCounter = true;
    flow->EnableScoring = false;
    flow->EnableSublevelSystem = true;
    flow->TotalSubLevels = 3;
    flow->EnableRewardSystem = true;
    flow->GameReward = {.BaseAmount = 10, .MultiplierCondition = RewardMultipliers::Level};
    flow->GameWinDelay = 1.5f;
    flow->GameLooseDelay = 1.5f;
    flow->EnableReviveSystem = true;
    flow->ReviveCountdown = 5;
    flow->AdCounter = 3;

    const GamePlayHud& hud = parts.hud;
    flow->SubLevelPanel.Reset(hud.subLevelPanel);
    flow->SubCurrentLevel.Reset(hud.currentLevel);
    flow->SubNextLevel.Reset(hud.nextLevel);
    flow->SubLevelProgress.Reset(hud.progress);
    Bind(hud.pauseButton, flow, &Lumo_GamePlay::PauseGame);

    const StartCounterOverlay counter = BuildStartCounterOverlay(gamePlayScreen);
    flow->StartCounterObject.Reset(counter.root);
    flow->StartCounterText.Reset(counter.text);

    // Over the top bar and the count-down; the fader and the ads lie above.
    GameObject* dialogs =
        CreateScreenCanvas("GamePlayDialogs", ui::SortingOrder::kScreens + 3, gamePlayScreen);
    const ResultDialogs results = BuildResultDialogs(dialogs, flow);
    const PauseDialog pause = BuildPauseDialog(dialogs);
    flow->PauseDialogue.Reset(pause.root);
    flow->GameWinDialogue.Reset(results.winDialog);
    flow->GameWinTitleObject.Reset(results.levelTitle);
    flow->SubLevelWinTitleObject.Reset(results.subLevelTitle);
    // The controller takes the objects of these two buttons, not the buttons, so
    // BuildResultDialogs has to return both of them non-null, while Bind would accept a null one.
    flow->GameWinMenuButton.Reset(results.winMenu->gameObject());
    flow->GameWinNextButton.Reset(results.winNext->gameObject());
    flow->GameLooseDialogue.Reset(results.looseDialog);
    flow->ReviveButton.Reset(results.revive);
    flow->ReviveFill.Reset(results.reviveFill);
    flow->RewardPanel.Reset(results.rewardPanel);
    flow->RewardText.Reset(results.rewardText);
    // Hidden until the flow shows them.
    for (GameObject* o : {pause.root, results.winDialog, results.looseDialog, results.rewardPanel})
        o->SetActive(false);

    Bind(pause.resume, flow, &Lumo_GamePlay::ResumeGame);
    Bind(pause.menu, flow, &Lumo_GamePlay::LoadMainMenu);
    Bind(results.winMenu, flow, &Lumo_GamePlay::LoadMainMenu);
    // Next and retry share one handler; which level comes up is for ReloadGame to settle, not the
    // button.
    Bind(results.winNext, flow, &Lumo_GamePlay::ReloadGame);
    Bind(results.looseMenu, flow, &Lumo_GamePlay::LoadMainMenu);
    Bind(results.retry, flow, &Lumo_GamePlay::ReloadGame);
    Bind(results.revive, flow, &Lumo_GamePlay::Revive);
    Bind(results.noThanks, flow, &Lumo_GamePlay::DeclineRevive);
    return flow;
}

}  // namespace screens
