#include "game/effects/aim_line.h"

#include <glm/geometric.hpp>

#include "gameplay/layers.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

using namespace engine;

bool AimLine::FirstFigure(const std::vector<glm::vec3>& points, float radius, int mask,
                          Block& block) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        glm::vec3 d = points[i + 1] - points[i];
        d.y = 0;
        const float length = glm::length(d);
        if (length < 1e-5f) continue;
        d /= length;
        // The bullet's middle and both its sides.
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), d)) * radius;
        float best = length + radius;
        bool found = false;
        for (const glm::vec3& off : {glm::vec3(0.f), side, -side}) {
            RaycastHit hit;
            if (Physics::Raycast(points[i] + off, d, hit, best, mask,
                                 QueryTriggerInteraction::Ignore) &&
                hit.distance < best) {
                best = hit.distance;
                found = true;
                block.figure = hit.collider ? hit.collider->gameObject() : nullptr;
            }
        }
        if (found) {
            block.segment = i;
            block.point = points[i] + d * best;
            return true;
        }
    }
    return false;
}

void AimLine::LateUpdate() {
    if (!engine::render::Renderer::AnyLive()) return;  // only the picture needs it
    const bool shown = preview && preview->enabled() && preview->positionCount() >= 2;
    if (!shown) {
        if (path) path->SetEnabled(false);
        if (beyond) beyond->SetEnabled(false);
        if (marker) marker->SetEnabled(false);
        return;
    }
    const std::vector<glm::vec3> points = preview->WorldPositions();
    Block block;
    const bool blocked = FirstFigure(points, radius, figureMask, block);
    std::vector<glm::vec3> near(points.begin(),
                                points.begin() + (blocked ? block.segment + 1 : points.size()));
    std::vector<glm::vec3> far;
    if (blocked) {
        near.push_back(block.point);
        far.push_back(block.point);
        far.insert(far.end(), points.begin() + block.segment + 1, points.end());
    }
    if (path) {
        path->SetEnabled(true);
        path->SetPositions(near);
    }
    if (beyond) {
        beyond->SetEnabled(blocked);
        beyond->SetPositions(far);
    }
    if (marker) {
        marker->SetEnabled(blocked && block.figure);
        if (blocked && block.figure) {
            const bool ours = block.figure->CompareTag(GameTags::PlayerTeam) ||
                              block.figure->CompareTag(GameTags::Player);
            glm::vec3 at = block.figure->transform()->position();
            at.y = 0.03f;
            marker->transform()->SetPosition(at);
            marker->color =
                ours ? glm::vec4(1.f, 0.65f, 0.1f, 1.f) : glm::vec4(1.f, 0.2f, 0.2f, 1.f);
        }
    }
}
