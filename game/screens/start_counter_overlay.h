#pragma once
// The level's start count-down over the arena: 3, 2, 1 and "GO" in a round badge. It only shows:
// touches pass through it to the level, which is live from the start.
#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

namespace screens {

struct StartCounterOverlay {
    engine::GameObject* root = nullptr;  // the counter object the flow shows and hides
    engine::ui::Text* text = nullptr;
};

// Builds the canvas "StartCounter" under the gameplay screen.
StartCounterOverlay BuildStartCounterOverlay(engine::GameObject* gamePlayScreen);

}  // namespace screens
