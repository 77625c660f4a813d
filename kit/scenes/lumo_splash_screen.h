#pragma once
// The first scene's screen: shows the brand logo and plays the splash sound, and WaitTime seconds
// after the game has been initialised fades into "GamePlay".
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/graphics.h"

namespace Quillmark::Lumora::Generic {

class Lumo_SplashScreen : public engine::Behaviour {
  public:
    static constexpr int kTargetFrameRate = 60;

    float WaitTime = 3;
    engine::Ref<engine::ui::RawImage> BrandLogo;

    void Start() override;

  private:
    void OnGameInitialized();
    engine::Routine SplashRoutine();
};

}  // namespace Quillmark::Lumora::Generic
