#pragma once
// The main scene's frame: the event system, the interface controller and its three screens,
// the main menu, player selection and gameplay. The gameplay screen is a plain object whose
// content (the arena, its HUD, the level) the caller builds into it.
#include <functional>

#include "kit/scenes/lumo_interface_controller.h"
#include "platform/core/game_object.h"

namespace screens {

struct InterfaceFrame {
    Quillmark::Lumora::Generic::Lumo_InterfaceController* controller = nullptr;
    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* playerSelection = nullptr;
    engine::GameObject* gamePlay = nullptr;
};

// `buildGamePlay` fills the gameplay screen "GamePlay".
InterfaceFrame BuildInterfaceFrame(const std::function<void(engine::GameObject*)>& buildGamePlay);

}  // namespace screens
