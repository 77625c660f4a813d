#include "platform/render/line_strip.h"

#include <algorithm>
#include <cstdint>
#include <glm/geometric.hpp>

namespace engine::render {
namespace {

// Sideways across the segment, at right angles to the segment and to the line of sight.
glm::vec3 Side(const glm::vec3& a, const glm::vec3& b, const glm::vec3& eye) {
    const glm::vec3 dir = b - a;
    const glm::vec3 side = glm::cross(dir, eye - (a + b) * 0.5f);
    const float len = glm::length(side);
    return len > 1e-8f ? side / len : glm::vec3(0.f);
}

}  // namespace

LineRibbon BuildLineRibbon(const std::vector<glm::vec3>& input, const glm::vec3& eye,
                           const std::function<float(const glm::vec3&)>& halfWidthAt,
                           float endScale) {
    return BuildLineRibbon(input, eye, [&](const glm::vec3& p, float along) {
        return halfWidthAt(p) * (1.f + (endScale - 1.f) * along);
    });
}

LineRibbon BuildLineRibbon(const std::vector<glm::vec3>& input, const glm::vec3& eye,
                           const std::function<float(const glm::vec3&, float)>& halfWidthAt) {
    // Repeated points have no direction; drop them.
    std::vector<glm::vec3> points;
    for (const glm::vec3& p : input)
        if (points.empty() || glm::distance(points.back(), p) > 1e-6f) points.push_back(p);
    LineRibbon out;
    if (points.size() < 2) return out;
    const size_t n = points.size();
    std::vector<glm::vec3> sides(n - 1);
    std::vector<float> along(n, 0.f);
    for (size_t i = 0; i + 1 < n; ++i) {
        sides[i] = Side(points[i], points[i + 1], eye);
        along[i + 1] = along[i] + glm::distance(points[i], points[i + 1]);
    }
    const float length = along.back();
    for (float& a : along) a = length > 0 ? a / length : 0.f;
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 offset;
        const float half = halfWidthAt(points[i], along[i]);
        if (i == 0 || i == n - 1) {
            offset = sides[i == 0 ? 0 : n - 2] * half;
        } else {
            // The mitre: along the mean of the two sides, long enough to keep the width, capped
            // so that a sharp turn does not throw out a spike.
            glm::vec3 mitre = sides[i - 1] + sides[i];
            const float len = glm::length(mitre);
            mitre = len > 1e-6f ? mitre / len : sides[i];
            const float cosHalf = std::max(glm::dot(mitre, sides[i]), 0.5f);
            offset = mitre * (half / cosHalf);
        }
        out.vertices.push_back(points[i] + offset);
        out.vertices.push_back(points[i] - offset);
        out.across.insert(out.across.end(), {-1.f, 1.f});
        out.along.insert(out.along.end(), {along[i], along[i]});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return out;
}

}  // namespace engine::render
