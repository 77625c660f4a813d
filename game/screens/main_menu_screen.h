#pragma once
// The main menu screen of the main scene: the game's title over a ricochet drawn in dots, the
// play and players buttons, the rows of link and purchase buttons, and the settings and exit
// screens that open over it.
#include "platform/core/game_object.h"

namespace screens {

// Builds the screen as a root canvas named "MainMenu" carrying the menu (Lumo_MainMenu). Its
// buttons: "PlayButton", "PlayersButton", "ShareButton", "RateButton", "MoreGamesButton",
// "FacebookButton", "YoutubeButton", "InstagramButton", "RemoveAdsButton", "RestoreButton",
// "PrivacyButton", "ResetButton", "SettingsButton" and "ExitButton".
engine::GameObject* BuildMainMenuScreen();

}  // namespace screens
