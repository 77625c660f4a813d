#pragma once
// The settings screen over the main menu: the music and effects volume sliders, Save and
// Discard.
#include "kit/menu/lumo_game_settings.h"
#include "platform/core/game_object.h"

namespace screens {

// Builds the screen, inactive, as the child "SettingsScreen" of `parent`; its sliders
// "MusicSlider" and "SFXSlider" run from 0 to 1, its buttons are "SaveButton" and
// "DiscardButton".
Quillmark::Lumora::Generic::Lumo_GameSettings* BuildSettingsScreen(engine::GameObject* parent);

}  // namespace screens
