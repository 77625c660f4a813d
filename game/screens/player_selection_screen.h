#pragma once
// The player-selection screen: a big portrait of the character on display between the browsing
// arrows, its name, a lock badge and the way to unlock it, the coin and store prices, the
// choose button, the buy-all button and the way back to the menu.
#include <string>
#include <utility>
#include <vector>

#include "kit/players/player_attributes.h"
#include "platform/core/game_object.h"

namespace screens {

// The game's characters in display order, without their previews: names from the arena's
// character looks, and how each is obtained.
std::vector<Quillmark::Lumora::Generic::PlayerAttributes> PlayerRoster();

// The store products that unlock a single character, with that character's index: what the
// purchase controller must list as non-consumables that unlock it.
std::vector<std::pair<std::string, int>> PlayerProducts();

// Builds the screen as a root canvas named "PlayerSelection" carrying Lumo_PlayerSelection.
engine::GameObject* BuildPlayerSelectionScreen();

}  // namespace screens
