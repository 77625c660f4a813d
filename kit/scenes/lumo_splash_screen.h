#pragma once
// The first scene's screen: waits for the game to be initialised, then moves on to "GamePlay".
#include "platform/core/component.h"

namespace Quillmark::Lumora::Generic {

class Lumo_SplashScreen : public engine::Behaviour {
  public:
    float WaitTime = 3;

    void Start() override;

  private:
    void OnGameInitialized();
};

}  // namespace Quillmark::Lumora::Generic
