#pragma once
// The power-up pickup: the player's character running into it makes the hurdles passable for the
// player's next shot; uncollected it goes after 20 s.
#include "platform/core/core.h"

class AppController;

class PowerUpController : public engine::Behaviour {
  public:
    static constexpr float kLifetimeSeconds = 20;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void DisablePowerUp();

  private:
    engine::Ref<AppController> gameManager;
};
