#pragma once
// A shot that leaves the arena or flies longer than this ends, so the turn is never lost.
#include <glm/vec3.hpp>

struct BulletBounds {
    glm::vec3 min{-50.f, -50.f, -50.f};
    glm::vec3 max{50.f, 50.f, 50.f};
    float maxFlightSeconds = 15.f;

    bool Outside(const glm::vec3& p) const {
        return p.x < min.x || p.y < min.y || p.z < min.z || p.x > max.x || p.y > max.y ||
               p.z > max.z;
    }
};
