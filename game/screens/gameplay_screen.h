#pragma once
// The gameplay flow of the gameplay screen: the kit's gameplay controller with this game's
// values (count-down on, three sub-levels a level, a reward of ten coins per level number, 1.5 s
// before each result dialog, a five-second revive offer, scoring off), its count-down, result
// and pause dialogs, and the top bar's pause button and level progress bound to it.
#include <vector>

#include "game/screens/gameplay_hud.h"
#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"
#include "kit/gameplay/lumo_gameplay.h"
#include "platform/core/game_object.h"

namespace screens {

struct GamePlayFlowParts {
    // The selectable characters, by player index.
    std::vector<engine::Ref<engine::GameObject>> players;
    TouchController* touch = nullptr;
    // The level controller; its object stays inactive until the flow has chosen the character.
    AppController* level = nullptr;
    GamePlayHud hud;
};

// The flow on the gameplay screen, wired to its character, touch area, level and widgets.
Quillmark::Lumora::GamePlay::Lumo_GamePlay* BuildGamePlayFlow(engine::GameObject* gamePlayScreen,
                                                              const GamePlayFlowParts& parts);

}  // namespace screens
