#pragma once
// A polyline for the renderer to draw: its points, width and colour. Headless runs keep it as
// data; the window build draws every enabled line renderer on an active object.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/render/drawn_component.h"

namespace engine {

class LineRenderer : public DrawnComponent {
  public:
    float width = 0.1f;  // world units
    glm::vec4 color{1.f};
    // The colour and width at the last point, blended along the line from the first.
    std::optional<glm::vec4> endColor;
    float endWidthScale = 1.f;
    // 0: solid to a smooth one-pixel edge; 1: fading from the middle out to the edges.
    float softness = 0.f;
    // A soft halo this much wider than the line on each side is drawn under it; 0 draws none.
    float glowWidth = 0.f;
    glm::vec4 glowColor{1.f, 1.f, 1.f, 0.25f};
    // Points are world positions; when cleared, positions local to the object's transform.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing keeps the points there are and adds points at the origin; shrinking drops the
    // last ones. A negative count counts as 0.
    void SetPositionCount(int count);
    // An index outside 0..positionCount()-1 is logged and changes nothing.
    void SetPosition(int index, const glm::vec3& position);
    // An index outside the points is logged and gives the origin.
    glm::vec3 GetPosition(int index) const;
    // Replaces every point; the count becomes the number given.
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return positions_; }
    // The points in world space, whichever space they are kept in.
    std::vector<glm::vec3> WorldPositions() const;

  private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
