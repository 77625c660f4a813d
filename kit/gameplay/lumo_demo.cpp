/*
 * Passes a screen's button calls straight to the game session and the store manager and keeps no
 * state; the session is used unchecked, while a missing store manager only logs a warning.
 */
#include "kit/gameplay/lumo_demo.h"

#include "kit/shared/lumo_game_session.h"
#include "platform/core/log.h"
#include "store/lumo_store_manager.h"

namespace Quillmark::Lumora::GamePlay {

using Generic::Lumo_GameSession;

void Lumo_Demo::UpdateScore(int Score) {
    Lumo_GameSession::Instance().UpdateScore(Score);
}

void Lumo_Demo::GameWin() {
    Lumo_GameSession::Instance().GameWin();
}

void Lumo_Demo::GameLoose() {
    Lumo_GameSession::Instance().GameLoose();
}

void Lumo_Demo::OpenStore() {
    // Opened without slowing the game: the demo's own hook, not a pause.
    if (auto* store = Generic::Lumo_StoreManager::Instance.Get())
        store->OpenStore(false);
    else
        engine::Log::Warning("StoreManager Instace not found !");
}

}  // namespace Quillmark::Lumora::GamePlay
