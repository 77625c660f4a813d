#pragma once
// A polyline as a ribbon of triangles that always faces the eye, so a thin line stays a solid
// band from any angle. Mitred at the joins so the ribbon has no gaps where the path bends.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::render {

// halfWidthAt gives the ribbon's half width at a point (the renderer widens far points to keep
// a minimum width on screen). Two vertices per point; six indices per segment.
struct LineRibbon {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};
LineRibbon BuildLineRibbon(const std::vector<glm::vec3>& points, const glm::vec3& eye,
                           const std::function<float(const glm::vec3&)>& halfWidthAt);

}  // namespace engine::render
