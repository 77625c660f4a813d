#pragma once
// The kit's gameplay hooks as operations a screen's buttons can call: raise the score, win or
// lose the level, open the store.
#include "platform/core/component.h"

namespace Quillmark::Lumora::GamePlay {

class Lumo_Demo : public engine::Behaviour {
  public:
    void UpdateScore(int Score);
    void GameWin();
    void GameLoose();
    void OpenStore();
};

}  // namespace Quillmark::Lumora::GamePlay
