#include "game/screens/arena_gameplay.h"

#include "gameplay/player_controller.h"
#include "platform/animation/animator.h"

using namespace engine;

void ArenaGamePlay::PlayerActivated(GameObject* player) {
    auto* controller = player->GetComponentInChildren<PlayerController>();
    if (touchController) {
        touchController->player.Reset(controller);
        touchController->RotaterAnim.Reset(player->GetComponent<Animator>());
    }
    if (gameManager) {
        gameManager->Player.Reset(controller ? controller->gameObject() : nullptr);
        startLevel_ = true;
    }
}

void ArenaGamePlay::Update() {
    // The level is built in the screen's first frame, once it knows its character: the arena's
    // timing (the leader's first wander, the aim's phase) counts from that frame.
    if (!startLevel_) return;
    startLevel_ = false;
    if (gameManager) gameManager->gameObject()->SetActive(true);
}

void ArenaGamePlay::LevelRevived() {
    if (gameManager) gameManager->Revive();
}
