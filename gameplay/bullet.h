#pragma once
// The player's single, reused bullet: counts bounces off "Bounce" surfaces, speeds up 1 % after
// each, ends the shot on its budget or on a figure, and hands the turn to the enemy leader.
#include "gameplay/bullet_bounds.h"
#include "gameplay/player_controller.h"
#include "platform/physics/physics.h"

class Ai;
class AppController;

class Bullet : public engine::Behaviour {
  public:
    int BulletPower = 3;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<PlayerController> player;
    BulletBounds bounds;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void BackToPool();

    int power = 0;

  private:
    engine::Ref<Ai> Enemy;
    engine::Ref<AppController> gameController;
    float flight = 0;
};
