#pragma once
// The test arena: a 10 x 20 floor with a 4 x 2 block in the middle, agents of radius 0.5.
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh.h"

namespace nav_test {

constexpr float kRadius = 0.5f;
constexpr float kHalfWidth = 5, kHalfLength = 10;  // floor: x in [-5, 5], z in [-10, 10]
constexpr float kBlockHalfX = 2, kBlockHalfZ = 1;  // block: x in [-2, 2], z in [-1, 1]
// Finer cells than the default, so that edges can be checked closely: Recast puts them within
// about a cell, and simplifies contours by about a cell more.
constexpr float kCellSize = 0.1f;
constexpr float kEdgeTolerance = 0.2f;

inline engine::NavMeshBuildInput Arena() {
    engine::NavMeshBuildInput in;
    in.walkable.push_back({{{0, 0}, {kHalfWidth, kHalfLength}}, 0.f, 0});
    in.boxObstacles.push_back({{0, 0}, {kBlockHalfX, kBlockHalfZ}});
    in.settings.agentRadius = kRadius;
    in.settings.cellSize = kCellSize;
    return in;
}

inline bool InsideBlock(const glm::vec3& p) {
    return std::abs(p.x) < kBlockHalfX && std::abs(p.z) < kBlockHalfZ;
}

inline float PlanarDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace nav_test
