#pragma once
// The main scene's screen switch: the main menu, player selection and gameplay are three objects
// of one scene, and every move between them hides one and shows another, through the fader when
// the kit's FadeTransition is on. A reload of the scene opens on the main menu, or straight on
// the gameplay screen when the game manager's ReloadGame asks for it.
#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::Generic {

class Lumo_InterfaceController : public engine::Behaviour {
  public:
    static inline engine::Ref<Lumo_InterfaceController> Instance;

    // Set: the screens keep the activation the scene was built with.
    bool DontOverrideActivation = false;
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> PlayerSelection;
    engine::Ref<engine::GameObject> GamePlay;

    void Awake() override;
    void Start() override;

    // Back to the main menu from the screen named by `scene` (GamePlay or PlayerSelection);
    // any other value does nothing.
    void StartMainMenu(Shared::Scenes scene);
    void StartPlayerSelection();
    void StartGamePlay();
    // true reloads the scene; false swaps gameplay to the main menu.
    void ReloadMainMenu(bool reload);
    // true reloads the scene; false hides and shows the gameplay screen again, which restarts it.
    void ReloadGamePlay(bool reload);
    void ReloadScene();

  private:
    void InitialActivation();
    void SwapScreens(engine::GameObject* hide, engine::GameObject* show);
};

}  // namespace Quillmark::Lumora::Generic
