#pragma once
// The kit's gameplay controller with the arena's share: the activated character goes to the
// touch area and to the level controller, which builds the level in the screen's first frame;
// a revive brings the level controller's lost level back.
#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"
#include "kit/gameplay/lumo_gameplay.h"

class ArenaGamePlay : public Quillmark::Lumora::GamePlay::Lumo_GamePlay {
  public:
    // Set by the scene author.
    engine::Ref<TouchController> touchController;
    engine::Ref<AppController> gameManager;

    void Update() override;

  protected:
    void PlayerActivated(engine::GameObject* player) override;
    void LevelRevived() override;

  private:
    bool startLevel_ = false;
};
