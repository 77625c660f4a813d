/*
 * Keeps a queue of timed positions, oldest first, and drops expired ones whenever a point is added
 * or the trail is queried. Ages use game time, so the trail stops ageing while that clock stands
 * still.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/time.h"

namespace engine {

void TrailRenderer::AddPoint(const glm::vec3& position) {
    DropOld();
    if (!points_.empty() &&
        glm::distance(points_.back().position, position) < std::max(minVertexDistance, 0.f)) {
        points_.back().at = Time::State().time;  // the head stays fresh where it is
        return;
    }
    points_.push_back({position, Time::State().time});
}

// Const because the queries call it too, hence the mutable queue. With time = 0.2 and ages 0.5,
// 0.3 and 0.1, only the first goes: 0.3 stays as the tail's anchor.
void TrailRenderer::DropOld() const {
    const double now = Time::State().time;
    // Keep one point older than the window so the tail reaches the window's edge.
    while (points_.size() > 1 && now - points_[1].at > time) points_.pop_front();
    if (points_.size() == 1 && now - points_.front().at > time) points_.clear();
}

std::vector<glm::vec3> TrailRenderer::Points() const {
    DropOld();
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    for (const Point& p : points_) out.push_back(p.position);
    return out;
}

float TrailRenderer::Freshness() const {
    DropOld();
    if (points_.empty() || time <= 0) return 0;
    const double age = Time::State().time - points_.back().at;
    // An age of 0.05 with time = 0.2 gives 0.75.
    return std::clamp(1.f - static_cast<float>(age / time), 0.f, 1.f);
}

}  // namespace engine
