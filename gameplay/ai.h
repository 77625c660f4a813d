#pragma once
// The enemy leader: wanders on the navigation mesh inside a rectangle, and on its turn aims for
// up to 5 s and fires back.
#include <glm/vec3.hpp>

#include "gameplay/player_controller.h"
#include "platform/navigation/nav_mesh_agent.h"

class Ai : public engine::Behaviour {
  public:
    static constexpr float kShotSpeed = 120;
    static constexpr int kMaxWanderTries = 64;

    float walkRadius = 4;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Animator> rotatorAnim;
    engine::Ref<engine::Rigidbody> enemyBullet;
    float moveSpeed = 2;
    float xMinPos = -4, xMaxPos = 4, zMinPos = 4, zMaxPos = 10;

    engine::Ref<engine::NavMeshAgent> bot;
    bool isMovingRandomly = false;
    glm::vec3 movePos{0.f};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CallRandomMove();
    void MoveRandomly();
    void CatchPlayerBullet();
    void AiShoot();
    void Shoot();

  private:
    engine::Ref<PlayerController> player;
    engine::Ref<engine::GameObject> playerBullet;
};
