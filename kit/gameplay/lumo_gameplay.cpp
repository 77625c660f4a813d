#include "kit/gameplay/lumo_gameplay.h"

#include "gameplay/game_manager.h"
#include "platform/core/log.h"

namespace Quillmark::Lumora::GamePlay {

void Lumo_GamePlay::OnEnable() {
    auto& gm = GameManager::Instance();
    gm.OnGameInitialized.Add(
        [this] {
            GameManager::Instance().OnGameInitialized.Remove(this);
            OnGameInitialized();
        },
        this);
    gm.InitializeGame();
    gm.InitializeGC();
}

void Lumo_GamePlay::OnDisable() {
    if (GameManager::HasInstance()) GameManager::Instance().OnGameInitialized.Remove(this);
}

void Lumo_GamePlay::GameWin() {
    engine::Log::Info("Level won.");
}
void Lumo_GamePlay::GameLoose() {
    engine::Log::Info("Level lost.");
}
void Lumo_GamePlay::UpdateScore() {}

}  // namespace Quillmark::Lumora::GamePlay
