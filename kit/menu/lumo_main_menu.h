#pragma once
// The main menu screen: play, player selection, sharing, rating, the maker's other games and
// social pages, removing ads, restoring purchases, the privacy dialog, the settings and exit
// screens and a full progress reset. Each time the menu is shown it puts normal time back,
// initialises the game if needed, shows the menu's ad and banner and starts the menu music; it
// hides the buttons that the settings or the store platform make useless.
#include <string>

#include "kit/menu/main_menu_ui.h"
#include "kit/menu/press_guard.h"
#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::Generic {

class Lumo_MainMenu : public engine::Behaviour {
  public:
    // Set by the scene author.
    Shared::PlacementNames PlacementName = Shared::PlacementNames::MainMenu;
    engine::Ref<engine::GameObject> SettingsScreen;
    engine::Ref<engine::GameObject> ExitScreen;
    MainMenu_UI MainMenuUI;

    void OnEnable() override;

    // The buttons' operations.
    void PlayGame();
    void PlayerSelection();
    void ShareGame();
    void OpenSettingsScreen();
    void CloseSettingsScreen();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    void PrivacyDialogue();
    void OpenMoreGames();
    void RateGame();
    void Facebook();
    void Youtube();
    void Instagram();
    void RemoveAds();
    void RestorePurchases();
    // Asks the player to confirm first; a confirmed reset starts the progress afresh, puts the
    // first character back in play and reloads the scene.
    void ResetGame();

    // The text the share sheet offers: the product name, the invitation and, when it is a link
    // a player can open, the rating link.
    static std::string ShareText();

  private:
    void OnGameInitialized();
    void ShowMenuAds();
    void ResetProgress();
    // False for a second press of the same button in one frame.
    bool Press(const std::string& button) { return presses_.First(button); }

    PressGuard presses_;
};

}  // namespace Quillmark::Lumora::Generic
