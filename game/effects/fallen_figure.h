#pragma once
// What is left on screen of a figure the rules have already taken out: a copy of its look with
// no collider, tag or behaviour of the level, so it blocks no bullet, path or finish and nobody
// counts it. A hit figure is knocked back, topples, lies a moment and bursts into pieces; the
// enemy leader, when its team is gone, crouches, leaps away spinning and vanishes in a puff.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh_renderer.h"

class FallenFigure : public engine::Behaviour {
  public:
    enum class Exit { Fall, Leave };
    Exit exit = Exit::Fall;
    glm::vec3 push{0.f, 0.f, 1.f};  // unit, on the floor
    glm::vec4 burstColor{1.f};

    // Seconds from the hit until the copy is gone.
    static constexpr float kFallSeconds = 1.25f;
    static constexpr float kLeaveSeconds = 1.8f;
    static constexpr float kLeaveDelay = 0.5f;

    void Start() override;
    void Update() override;

  private:
    void Fall(float t);
    void Leave(float t);
    glm::vec3 start_{0.f}, scale_{1.f};
    glm::quat turn_{1.f, 0.f, 0.f, 0.f};
    float age_ = 0;
    bool burst_ = false;
};

// Copies the look of `figure` (its first model) into a fallen figure; nullptr when it has none.
FallenFigure* SpawnFallenFigure(engine::GameObject* figure, const glm::vec3& push,
                                FallenFigure::Exit exit, const glm::vec4& burstColor);
