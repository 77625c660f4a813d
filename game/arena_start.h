#pragma once
// Until the gameplay frame runs the level, the arena scene starts itself: it initialises the
// game, activates the selected character and hands it to the touch area and the level controller,
// then enables the level controller.
#include <vector>

#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"

class ArenaStart : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> Players;
    engine::Ref<TouchController> touch;
    engine::Ref<AppController> level;

    void Start() override;
};
