#pragma once
// While the enemy leader aims, a faint laser from its gun to the first wall or hurdle in its
// way, with a short glance off it, shows the player where the shot will go; a figure in the
// way ends it.
#include "game/arena_config.h"
#include "gameplay/ai.h"
#include "platform/render/line_renderer.h"

class AimLaser : public engine::Behaviour {
  public:
    float reach = 40;
    float glance = 2.5f;  // length of the piece drawn past the first bounce
    int layerMask = 0;    // what the shot bounces off
    int figureMask = 0;   // the figures a shot can hit
    float radius = 0.18f;

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<Ai> ai_;
    engine::Ref<engine::LineRenderer> line_;
    float shown_ = 0;  // fades in as the aim begins
};

// Adds the laser to the leader's muzzle.
void AddAimLaser(engine::GameObject* muzzle, const ArenaConfig& c);
