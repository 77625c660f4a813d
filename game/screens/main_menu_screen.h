#pragma once
// The main menu screen of the main scene: the game's title over a ricochet drawn in dots, the
// play button (to the gameplay screen) and the players button (to player selection).
#include "platform/core/game_object.h"

namespace screens {

// Builds the screen as a root canvas named "MainMenu"; its buttons "PlayButton" and
// "PlayersButton" go through the scene's interface controller.
engine::GameObject* BuildMainMenuScreen();

}  // namespace screens
