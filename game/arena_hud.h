#pragma once
// The arena's screen-space layer: the full-screen touch area under everything, the top bar (pause
// button, level progress, coins), the frame-rate counter and the tutorial, whose two cards sit in
// the bottom corners beside the finish, clear of the gate, the finish and the team.
#include "game/screens/gameplay_hud.h"
#include "gameplay/touch_controller.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

struct ArenaHud {
    TouchController* touch = nullptr;
    engine::ui::Text* coinText = nullptr;
    engine::GameObject* tutorialPanel = nullptr;
    screens::GamePlayHud top;
};

// Builds the canvas "Canvas" with the touch area and the tutorial, and the top bar, under
// `parent`; the scene's event system is the frame's.
ArenaHud BuildArenaHud(engine::GameObject* parent);
