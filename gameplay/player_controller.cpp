/*
 * Steers the character and limits it to one shot per turn. Update drives the parent's body along
 * the heading, RotateCharacter turns the parent, and Shoot closes the turn until PlayerTurn opens
 * it again.
 */
#include "gameplay/player_controller.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/shot_feedback.h"
#include "gameplay/sound.h"

using namespace engine;

void PlayerController::Start() {
    isFiring = false;
    isPlayerTurn = true;
    MoveFlag = false;
    isAimRay = true;
    if (Transform* parent = transform()->parent())
        rb.Reset(parent->gameObject()->GetComponent<Rigidbody>());
    anim.Reset(GetComponent<Animator>());
}

void PlayerController::Update() {
    if (!rb) return;
    // Written every frame, so while MoveFlag is off a push on the body is cancelled.
    rb->SetVelocity(MoveFlag ? transform()->forward() * MoveSpeed : glm::vec3(0.f));
}

Animator* PlayerController::ParentAnimator() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<Animator>() : nullptr;
}

void PlayerController::RotateCharacter(const glm::vec3& dir) {
    Transform* parent = transform()->parent();
    if (!parent || glm::length(dir) < 1e-6f) return;  // no direction: keep the heading
    const glm::quat target = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
    // At speed 5 a 0.02 s frame covers a tenth of the turn; the clamp stops a long frame from
    // overshooting.
    const float t = std::clamp(Time::deltaTime() * RotationSpeed, 0.f, 1.f);
    // Normalised linear interpolation, taking the short way round.
    glm::quat from = transform()->rotation();
    // q and -q are the same rotation, so flipping the sign changes the path of the blend but not
    // where it ends.
    glm::quat to = glm::dot(from, target) < 0 ? -target : target;
    parent->SetRotation(glm::normalize(from * (1 - t) + to * t));
}

void PlayerController::Shoot() {
    // The bullet's return clears isFiring and PlayerTurn sets isPlayerTurn; a new shot needs both.
    if (isFiring || !isPlayerTurn) return;
    if (Animator* a = ParentAnimator()) a->SetEnabled(false);
    isFiring = true;
    isAimRay = false;
    isPlayerTurn = false;
    if (Bullet) {
        Bullet->gameObject()->SetActive(true);
        Bullet->SetVelocity(Bullet->transform()->forward() * bulletSpeed);
        ShotFeedback::Get().shot.Invoke(Bullet->gameObject());
    }
    PlayGameplaySound(Quillmark::Shared::SoundType::BulletShoot);
}

void PlayerController::PlayerTurn() {
    isAimRay = true;
    isPlayerTurn = true;
    if (Animator* a = ParentAnimator()) a->SetEnabled(true);
}
