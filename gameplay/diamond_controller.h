#pragma once
// A diamond decoration that glides towards its destination, slower as it gets closer.
#include <glm/vec3.hpp>

#include "platform/core/core.h"

class DiamondController : public engine::Behaviour {
  public:
    glm::vec3 destinationPoint{0.f};
    float speed = 5;

    void Update() override;
};
