#pragma once
// The arena's screen-space layer: the full-screen touch area under everything, the coin count,
// the frame-rate counter and the tutorial panel.
#include "gameplay/touch_controller.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

struct ArenaHud {
    TouchController* touch = nullptr;
    engine::ui::Text* coinText = nullptr;
    engine::GameObject* tutorialPanel = nullptr;
};

// Builds the canvas "Canvas" with the HUD under `parent`; the scene's event system is the
// frame's.
ArenaHud BuildArenaHud(engine::GameObject* parent);
