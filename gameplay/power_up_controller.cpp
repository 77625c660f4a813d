/*
 * Turns the power-up on when the character enters the trigger, and retires the pickup either then
 * or after its lifetime.
 */
#include "gameplay/power_up_controller.h"

#include "gameplay/app_controller.h"
#include "gameplay/layers.h"
#include "platform/physics/collider.h"

using namespace engine;

void PowerUpController::Start() {
    gameManager.Reset(FindObjectOfType<AppController>());
    // Counted from Start; if the pickup was already taken, DisablePowerUp just repeats the
    // deactivation.
    Invoke([this] { DisablePowerUp(); }, kLifetimeSeconds);
}

void PowerUpController::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(GameTags::Player)) return;
    if (gameManager) gameManager->turnOnPowerUp();
    gameObject()->SetActive(false);
}

void PowerUpController::DisablePowerUp() {
    gameObject()->SetActive(false);
}
