#pragma once
// Turns the enemy leader's figure with its aim while it takes its turn (from the moment it stops
// to aim until its shot is over), and back to face the way it walks otherwise.
#include "gameplay/ai.h"

class LeaderPose : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> aim;  // the object the aim animation turns
    float turnRate = 14;                 // how fast the figure catches up, per second

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<Ai> ai_;
};
