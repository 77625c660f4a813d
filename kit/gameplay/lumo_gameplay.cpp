#include "kit/gameplay/lumo_gameplay.h"

#include "kit/shared/lumo_game_session.h"
#include "platform/core/log.h"

namespace Quillmark::Lumora::GamePlay {

void Lumo_GamePlay::OnEnable() {
    auto& session = Generic::Lumo_GameSession::Instance();
    engine::SubscribeOnce(session.OnGameInitialized, this, [this] { OnGameInitialized(); });
    session.InitializeGame();
    session.InitializeGC();
}

void Lumo_GamePlay::OnDisable() {
    // Enabled again, it subscribes again: the old subscription must not run twice.
    if (Generic::Lumo_GameSession::HasInstance())
        Generic::Lumo_GameSession::Instance().OnGameInitialized.Remove(this);
}

void Lumo_GamePlay::GameWin() {
    engine::Log::Info("Level won.");
}
void Lumo_GamePlay::GameLoose() {
    engine::Log::Info("Level lost.");
}
void Lumo_GamePlay::UpdateScore() {}

}  // namespace Quillmark::Lumora::GamePlay
