#pragma once
// A fading streak behind something that moves fast: the points it was given in the last `time`
// seconds of game time, drawn as a ribbon that narrows and fades towards the oldest point.
// Data only; the window build draws it.
#include <deque>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/drawn_component.h"

namespace engine {

class TrailRenderer : public DrawnComponent {
  public:
    float time = 0.2f;            // how long a point stays, in seconds of game time
    float width = 0.2f;           // at the newest point, world units
    float endWidthScale = 0.15f;  // the oldest point's width as a share of `width`
    glm::vec4 color{1.f};         // at the newest point; the oldest is fully transparent
    // Points closer than this to the last one are dropped, so a still target adds nothing.
    float minVertexDistance = 0.02f;

    // Adds a point at the current game time.
    void AddPoint(const glm::vec3& position);
    void Clear() { points_.clear(); }
    // The points younger than `time`, oldest first.
    std::vector<glm::vec3> Points() const;
    // Of the newest point: how much of its life is left (1 just added, 0 gone); 0 when empty.
    float Freshness() const;

  private:
    struct Point {
        glm::vec3 position;
        double at;
    };
    void DropOld() const;
    mutable std::deque<Point> points_;
};

}  // namespace engine
