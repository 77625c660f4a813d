#pragma once
// A stand-in for the player-selection screen until the real one is built: its title, a note, and
// the back button to the main menu, so the players button always leads somewhere and back.
#include "platform/core/game_object.h"

namespace screens {

// Builds the screen as a root canvas named "PlayerSelection" with a "BackButton".
engine::GameObject* BuildPlayerSelectionPlaceholder();

}  // namespace screens
