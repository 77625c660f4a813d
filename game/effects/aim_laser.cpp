#include "game/effects/aim_laser.h"

#include <algorithm>
#include <cmath>

#include "game/effects/aim_line.h"
#include "gameplay/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

using namespace engine;

void AimLaser::Start() {
    ai_.Reset(gameObject()->GetComponentInParent<Ai>());
    line_.Reset(GetComponent<LineRenderer>());
}

void AimLaser::LateUpdate() {
    if (!engine::render::Renderer::AnyLive()) return;  // only the picture needs it
    if (!line_) return;
    // The leader's turn runs from its stop to aim until its shot returns; the aim is live
    // until the shot leaves.
    const bool aiming = ai_ && ai_->bot && ai_->bot->isStopped() && ai_->rotatorAnim &&
                        ai_->rotatorAnim->enabled() && ai_->enemyBullet &&
                        !ai_->enemyBullet->gameObject()->activeSelf();
    if (!aiming) {
        shown_ = 0;
        line_->SetEnabled(false);
        return;
    }
    shown_ = std::min(1.f, shown_ + Time::deltaTime() / 0.35f);
    line_->SetEnabled(true);
    const glm::vec3 from = ai_->enemyBullet->transform()->position();
    glm::vec3 dir = ai_->enemyBullet->transform()->forward();
    dir.y = 0;
    if (glm::length(dir) < 1e-5f) return;
    dir = glm::normalize(dir);
    // Its first leg to a wall, hurdle or figure, and the start of the glance off it.
    AimLine::Trace trace =
        AimLine::Follow(from, dir, radius, 2, reach, layerMask, AimLine::RoundsOn(figureMask));
    std::vector<glm::vec3>& points = trace.points;
    if (points.size() > 3) points.resize(3);
    if (points.size() == 3) {
        const glm::vec3 leg = points[2] - points[1];
        const float length = glm::length(leg);
        if (length > glance) points[2] = points[1] + leg / length * glance;
    }
    line_->SetPositions(points);
    // A slow pulse, so it reads as a live sight rather than part of the arena.
    const float pulse = 0.75f + 0.25f * std::sin(Time::time() * 9.f);
    line_->color.a = 0.5f * shown_ * pulse;
    line_->endColor = glm::vec4(glm::vec3(line_->color), 0.f);
    line_->glowColor.a = 0.18f * shown_ * pulse;
}

void AddAimLaser(GameObject* muzzle, const ArenaConfig& c) {
    GameObject* o = GameObject::Create("AimLaser", muzzle->transform());
    auto* line = o->AddComponent<LineRenderer>();
    line->width = c.BulletRadius * 0.6f;
    line->color = {1.f, 0.25f, 0.2f, 0.5f};
    line->glowWidth = c.BulletRadius * 1.2f;
    line->glowColor = {1.f, 0.2f, 0.15f, 0.18f};
    line->SetEnabled(false);
    auto* laser = o->AddComponent<AimLaser>();
    laser->layerMask = 1 << GameLayers::Wall;
    laser->figureMask =
        (1 << GameLayers::Default) | (1 << GameLayers::Figure) | (1 << GameLayers::PlayerBody);
    laser->radius = c.BulletRadius;
}
