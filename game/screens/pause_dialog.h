#pragma once
// The gameplay screen's pause dialog: "PAUSED" with the resume button and the way back to the
// main menu.
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace screens {

struct PauseDialog {
    engine::GameObject* root = nullptr;
    engine::ui::Button* resume = nullptr;
    engine::ui::Button* menu = nullptr;
};

// Builds the dialog on `canvas`; the caller binds the buttons.
PauseDialog BuildPauseDialog(engine::GameObject* canvas);

}  // namespace screens
