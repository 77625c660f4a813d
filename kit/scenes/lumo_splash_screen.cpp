#include "kit/scenes/lumo_splash_screen.h"

#include "kit/shared/enums.h"
#include "kit/shared/lumo_game_session.h"
#include "platform/core/engine.h"

namespace Quillmark::Lumora::Generic {

void Lumo_SplashScreen::Start() {
    auto& session = Lumo_GameSession::Instance();
    engine::SubscribeOnce(session.OnGameInitialized, this, [this] { OnGameInitialized(); });
    session.InitializeGame();
}

void Lumo_SplashScreen::OnGameInitialized() {
    const std::string next = Shared::ToString(Shared::Scenes::GamePlay);
    if (!engine::Engine::HasScene(next)) return;
    Invoke([next] { engine::Engine::Current().LoadScene(next); }, WaitTime);
}

}  // namespace Quillmark::Lumora::Generic
