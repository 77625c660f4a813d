#pragma once
// The gameplay screen's own layer over the arena's HUD: the home button, the way back to the
// main menu until the gameplay flow's pause screen takes that over.
#include "platform/core/game_object.h"

namespace screens {

// Builds the canvas "GamePlayFrame" under the gameplay screen.
engine::GameObject* BuildGamePlayScreenFrame(engine::GameObject* gamePlayScreen);

}  // namespace screens
