#pragma once
// The gameplay screen's top bar: the pause button on the left, the level's progress in the
// middle (this level's number, a bar filled by the sub-levels won, the next level's number) and
// the coin balance on the right, which follows the save record whenever it changes.
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace screens {

struct GamePlayHud {
    engine::GameObject* root = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    engine::GameObject* subLevelPanel = nullptr;
    engine::ui::Text* currentLevel = nullptr;
    engine::ui::Text* nextLevel = nullptr;
    engine::ui::Image* progress = nullptr;  // filled left to right
    engine::ui::Text* coins = nullptr;
};

// Builds the canvas "GamePlayHud" under the gameplay screen; the caller binds the pause button.
GamePlayHud BuildGamePlayHud(engine::GameObject* gamePlayScreen);

}  // namespace screens
