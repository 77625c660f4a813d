/*
 * Holds the turn state that both bullets and the aim line work with.
 */
#pragma once
// The selected character: its turn state, steering, and the player's single bullet.
#include <glm/vec3.hpp>

#include "platform/animation/animator.h"
#include "platform/core/core.h"
#include "platform/physics/rigidbody.h"

class PlayerController : public engine::Behaviour {
  public:
    float RotationSpeed = 5;
    float MoveSpeed = 4;
    float bulletSpeed = 40;
    engine::Ref<engine::Rigidbody> Bullet;
    // Set by Shoot and cleared when the bullet returns to its pool.
    bool isFiring = false;
    engine::Ref<engine::Animator> anim;
    bool MoveFlag = false;
    // RaycastReflection draws the aim line only while this is true.
    bool isAimRay = true;
    bool isPlayerTurn = true;

    void Start() override;
    void Update() override;
    void RotateCharacter(const glm::vec3& dir);
    void Shoot();
    void PlayerTurn();

  private:
    engine::Animator* ParentAnimator() const;
    // The parent's body, looked up in Start; without it Update does nothing.
    engine::Ref<engine::Rigidbody> rb;
};
