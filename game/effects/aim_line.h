#pragma once
// Draws the shot the way the bullet will fly it. The preview's own line follows a thin ray off
// walls and solid hurdles; the bullet is a ball, which turns a radius short of a wall and meets
// a round hurdle or a figure with its edge, so after a bounce or two the ray's path and the
// bullet's part. This traces the ball instead, through as many bounces as its budget allows:
// walls and hurdles turn it (and spend the budget), a figure with no side to take (the enemy
// leader) turns it for free, and any other figure ends the shot, marked with a ring: red on an
// enemy, amber on one of the player's own. The line is drawn while the preview is shown; the
// preview keeps its own points, undrawn.
#include <vector>

#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"

class AimLine : public engine::Behaviour {
  public:
    engine::Ref<engine::LineRenderer> preview;  // shown or hidden by the turn
    engine::Ref<engine::LineRenderer> path;
    engine::Ref<engine::MeshRenderer> marker;
    float radius = 0.18f;  // the bullet's
    int budget = 3;        // bounces until the shot ends
    float reach = 40;      // the longest leg looked along
    int wallMask = 0;      // layers of the walls (boxes, looked up by ray)
    // Layers of the round things a bullet meets: solid hurdles and the figures.
    int roundMask = 0;

    // A round thing in the plane, as the bullet sees it.
    struct Round {
        glm::vec3 centre{0.f};
        float radius = 0;
        engine::GameObject* object = nullptr;
    };
    struct Trace {
        std::vector<glm::vec3> points;      // the bullet's centre: start, each turn, end
        engine::GameObject* end = nullptr;  // the figure that ends the shot, if any
    };
    // Traces a ball of `radius` from `from` along `direction` (flattened onto the floor).
    static Trace Follow(const glm::vec3& from, const glm::vec3& direction, float radius, int budget,
                        float reach, int wallMask, const std::vector<Round>& rounds);
    // The active, solid round colliders on the layers of `mask`.
    static std::vector<Round> RoundsOn(int mask);

    void LateUpdate() override;
};
