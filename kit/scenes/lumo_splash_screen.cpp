#include "kit/scenes/lumo_splash_screen.h"

#include "gameplay/game_manager.h"
#include "kit/shared/enums.h"
#include "platform/core/engine.h"

namespace Quillmark::Lumora::Generic {

void Lumo_SplashScreen::Start() {
    auto& gm = GameManager::Instance();
    gm.OnGameInitialized.Add([this] { OnGameInitialized(); }, this);
    gm.InitializeGame();
}

void Lumo_SplashScreen::OnDestroy() {
    if (GameManager::HasInstance()) GameManager::Instance().OnGameInitialized.Remove(this);
}

void Lumo_SplashScreen::OnGameInitialized() {
    GameManager::Instance().OnGameInitialized.Remove(this);
    const std::string next = Shared::ToString(Shared::Scenes::GamePlay);
    if (!engine::Engine::HasScene(next)) return;
    Invoke([next] { engine::Engine::Current().LoadScene(next); }, WaitTime);
}

}  // namespace Quillmark::Lumora::Generic
