#pragma once
// A polyline as a ribbon of triangles that always faces the eye, so a thin line stays a solid
// band from any angle. Mitred at the joins so the ribbon has no gaps where the path bends.
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::render {

// halfWidthAt gives the ribbon's half width at a point (the renderer widens far points to keep
// a minimum width on screen); it is scaled from 1 at the first point to endScale at the last.
// Two vertices per point, one on each edge; six indices per segment. For each vertex, `across`
// is -1 on one edge and +1 on the other (a shader smooths the edges with it), and `along`
// its point's share of the length from the first point (0) to the last (1).
struct LineRibbon {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    std::vector<float> across;
    std::vector<float> along;
};
LineRibbon BuildLineRibbon(const std::vector<glm::vec3>& points, const glm::vec3& eye,
                           const std::function<float(const glm::vec3&)>& halfWidthAt,
                           float endScale = 1.f);
// The same with the half width given by the point and its share of the length (0 to 1).
LineRibbon BuildLineRibbon(const std::vector<glm::vec3>& points, const glm::vec3& eye,
                           const std::function<float(const glm::vec3&, float)>& halfWidthAt);

}  // namespace engine::render
