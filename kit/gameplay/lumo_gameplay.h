#pragma once
// The gameplay frame around a level. Its flow (count-down, result dialogs, rewards, revive,
// pause) is built on these entry points, which the game manager forwards to.
#include "platform/core/component.h"

namespace Quillmark::Lumora::GamePlay {

class Lumo_GamePlay : public engine::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    virtual void GameWin();
    virtual void GameLoose();
    virtual void UpdateScore();

  protected:
    // Runs once the game manager reports the game initialised.
    virtual void OnGameInitialized() {}
};

}  // namespace Quillmark::Lumora::GamePlay
