#pragma once
// Draws the preview's predicted path the way the bullet will take it. The preview only sees
// walls and hurdles; a figure in the way ends the shot, so the line is drawn bright up to the
// first figure the bullet (with its width) would touch, faint beyond it, with a ring on that
// figure: red for an enemy, amber for one of the player's own. The preview's own line keeps its
// points but is not drawn.
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"

class AimLine : public engine::Behaviour {
  public:
    engine::Ref<engine::LineRenderer> preview;
    engine::Ref<engine::LineRenderer> path, beyond;
    engine::Ref<engine::MeshRenderer> marker;
    float radius = 0.18f;  // the bullet's
    int figureMask = 0;    // the layers of figures a bullet can hit

    // The first figure on the path, if any: where the bullet would touch it and its object.
    struct Block {
        size_t segment = 0;
        glm::vec3 point{0.f};
        engine::GameObject* figure = nullptr;
    };
    static bool FirstFigure(const std::vector<glm::vec3>& points, float radius, int mask,
                            Block& block);

    void LateUpdate() override;
};
