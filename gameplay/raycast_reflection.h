#pragma once
// Draws the predicted path of the player's shot as a line that bounces off the masked layers.
#include "gameplay/player_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"

class RaycastReflection : public engine::Behaviour {
  public:
    int nReflections = 2;
    float distance = 40;
    int layerMask = 131072;  // the wall layer only
    engine::Ref<PlayerController> player;

    void Awake() override;
    void Update() override;

  private:
    engine::Transform* goTransform = nullptr;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ray ray;
    engine::RaycastHit hit;
    glm::vec3 inDirection{0.f};
    int nPoints = 0;
};

// The mirror image of a direction about a unit normal.
inline glm::vec3 Reflect(const glm::vec3& d, const glm::vec3& n) {
    return d - 2.f * glm::dot(d, n) * n;
}
