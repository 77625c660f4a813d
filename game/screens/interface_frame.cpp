#include "game/screens/interface_frame.h"

#include "game/screens/main_menu_screen.h"
#include "game/screens/player_selection_screen.h"
#include "platform/ui/event_system.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;

namespace screens {

InterfaceFrame BuildInterfaceFrame(const std::function<void(GameObject*)>& buildGamePlay) {
    InterfaceFrame f;
    // First, so that it wakes before any screen does and only the screen it shows starts up.
    f.controller =
        GameObject::Create("InterfaceController")->AddComponent<Lumo_InterfaceController>();
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    f.mainMenu = BuildMainMenuScreen();
    f.playerSelection = BuildPlayerSelectionScreen();
    f.gamePlay = GameObject::Create("GamePlay");
    if (buildGamePlay) buildGamePlay(f.gamePlay);
    f.controller->MainMenu.Reset(f.mainMenu);
    f.controller->PlayerSelection.Reset(f.playerSelection);
    f.controller->GamePlay.Reset(f.gamePlay);
    return f;
}

}  // namespace screens
