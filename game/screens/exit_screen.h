#pragma once
// The exit confirmation over the main menu: stay, or quit the game.
#include "kit/menu/lumo_main_menu.h"
#include "platform/core/game_object.h"

namespace screens {

// Builds the screen, inactive, as the child "ExitScreen" of `parent`, with the buttons
// "StayButton" and "QuitButton" wired to `menu`.
engine::GameObject* BuildExitScreen(engine::GameObject* parent,
                                    Quillmark::Lumora::Generic::Lumo_MainMenu* menu);

}  // namespace screens
