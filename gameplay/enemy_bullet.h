#pragma once
// The enemy leader's single, reused bullet; after its shot the turn goes back to the player.
#include "gameplay/bullet_bounds.h"
#include "gameplay/player_controller.h"
#include "platform/physics/physics.h"

class Ai;
class AppController;

class EnemyBullet : public engine::Behaviour {
  public:
    float BulletPower = 3;
    engine::Ref<Ai> AiScript;
    BulletBounds bounds;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void BackToPool();

    float power = 0;

  private:
    engine::Ref<PlayerController> player;
    engine::Ref<AppController> gameController;
    engine::Ref<engine::Rigidbody> rb;
    float flight = 0;
};
