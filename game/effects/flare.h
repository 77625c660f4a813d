#pragma once
// A one-off glow that swells and fades, then removes its object: a muzzle flash, a spark.
#include "platform/render/mesh_renderer.h"

class Flare : public engine::Behaviour {
  public:
    float seconds = 0.1f;
    float fromSize = 0.2f, toSize = 0.6f;
    glm::vec4 color{1.f};

    void Update() override;

  private:
    float age_ = 0;
};

// A flare at a world point.
Flare* SpawnFlare(const glm::vec3& at, const glm::vec4& color, float fromSize, float toSize,
                  float seconds);
