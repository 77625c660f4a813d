/*
 * Stores a line's points and hands them out in world space. The count is set first and points are
 * then written by index, or the whole list is replaced at once. A bad index is logged and
 * otherwise ignored.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

void LogBadIndex(const LineRenderer& line, int index) {
    Log::Error("Line '" + line.name() + "': point " + std::to_string(index) +
               " is out of range; it has " + std::to_string(line.positionCount()) + " points.");
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    // Growing keeps the existing points and adds new ones at the origin; a negative count empties
    // the line.
    positions_.resize(count < 0 ? 0 : static_cast<size_t>(count), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        LogBadIndex(*this, index);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        LogBadIndex(*this, index);
        // An out-of-range read gives the origin, which looks like a real point.
        return glm::vec3(0.f);
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) {
    positions_ = positions;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Points already in world space, or without a transform to apply, are returned as stored.
    if (useWorldSpace || !transform()) return positions_;
    std::vector<glm::vec3> world;
    world.reserve(positions_.size());
    for (const glm::vec3& p : positions_) world.push_back(transform()->TransformPoint(p));
    return world;
}

}  // namespace engine
