#pragma once
// A loading scene: shows the loading-screen ad, loads the game manager's NextSceneToLoad in the
// background behind a progress bar (or a spinning icon) and activates it once the bar is full
// and the load is ready, under a fade.
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/graphics.h"

namespace Quillmark::Lumora::Generic {

class Lumo_LoadingScreen : public engine::Behaviour {
  public:
    enum class LoadingTypes : int32_t { Bar = 0, Icon = 1 };

    // The bar is first drawn toward the load's progress; past this it runs on to full.
    static constexpr float kBarFollowsLoadUntil = 0.8f;
    static constexpr float kBarFullEnough = 0.98f;
    // Where an engine load waits for its activation.
    static constexpr float kLoadReady = 0.9f;

    float DelayTime = 3;
    LoadingTypes LoadingType = LoadingTypes::Bar;
    engine::Ref<engine::GameObject> LoadingBar;
    engine::Ref<engine::ui::Image> LoadingBarFill;
    engine::Ref<engine::GameObject> LoadingIcon;
    std::shared_ptr<engine::AsyncOperation> Async;
    bool LevelLoadComplete = false;

    void Start() override;
    void Update() override;

  private:
    engine::Routine LoadRoutine();
    engine::Routine ActivationRoutine();
};

}  // namespace Quillmark::Lumora::Generic
