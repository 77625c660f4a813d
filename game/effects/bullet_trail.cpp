#include "game/effects/bullet_trail.h"

#include "platform/core/game_object.h"

using namespace engine;

void BulletTrail::Restart() {
    auto* trail = GetComponent<TrailRenderer>();
    if (!trail || !bullet) return;
    trail->Clear();
    trail->AddPoint(bullet->transform()->position());
}

void BulletTrail::Corner(const glm::vec3& point) {
    if (auto* trail = GetComponent<TrailRenderer>()) trail->AddPoint(point);
}

void BulletTrail::LateUpdate() {
    auto* trail = GetComponent<TrailRenderer>();
    if (trail && bullet && bullet->activeInHierarchy())
        trail->AddPoint(bullet->transform()->position());
}
