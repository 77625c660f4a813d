/*
 * Feeds the TrailRenderer on its own object with the bullet's positions, emptied by Restart at
 * each shot.
 */
#include "game/effects/bullet_trail.h"

#include "platform/core/game_object.h"

using namespace engine;

void BulletTrail::Start() {
    Trail();
}

TrailRenderer* BulletTrail::Trail() {
    // Looked up on first use, because ArenaEffects calls Restart right after adding the component,
    // possibly before Start.
    if (!trail_) trail_.Reset(GetComponent<TrailRenderer>());
    return trail_.Get();
}

void BulletTrail::Restart() {
    TrailRenderer* trail = Trail();
    if (!trail || !bullet) return;
    trail->Clear();
    trail->AddPoint(bullet->transform()->position());
}

void BulletTrail::Corner(const glm::vec3& point) {
    if (TrailRenderer* trail = Trail()) trail->AddPoint(point);
}

void BulletTrail::LateUpdate() {
    TrailRenderer* trail = trail_.Get();
    // An inactive bullet adds no points, so the streak stops where the shot did.
    if (trail && bullet && bullet->activeInHierarchy())
        trail->AddPoint(bullet->transform()->position());
}
