/*
 * Plays a figure's exit on a copy of its model, leaving the figure itself untouched.
 * SpawnFallenFigure creates the copy with the pose, push and colour, Start records that pose, and
 * Update runs either Fall or Leave with the age so far. Both work out the pose from the recorded
 * start and the age instead of adding to the last frame, so the motion does not depend on frame
 * rate. Each ends in a burst and destroys the copy.
 */
#include "game/effects/fallen_figure.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/effects/bursts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace engine;

namespace {

// The three easings clamp their input, so callers can pass a time past the end and hold the final
// value. At 0.5, EaseOut gives 0.75, EaseIn 0.25 and Smooth 0.5.
float EaseOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return 1.f - (1.f - t) * (1.f - t);
}
float EaseIn(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t;
}
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

void FallenFigure::Start() {
    start_ = transform()->position();
    turn_ = transform()->rotation();
    scale_ = transform()->localScale();
}

void FallenFigure::Update() {
    // The age is read before it grows, so the first frame shows the untouched starting pose.
    const float t = age_;
    age_ += Time::deltaTime();
    if (exit == Exit::Fall)
        Fall(t);
    else
        Leave(t);
}

void FallenFigure::Fall(float t) {
    auto* look = GetComponent<MeshRenderer>();
    // Knocked back with a little hop, toppling away from the shot about its feet.
    const glm::vec3 slide = push * (1.4f * EaseOut(t / 0.3f));
    const float hop = 0.35f * std::sin(3.14159f * std::clamp(t / 0.25f, 0.f, 1.f));
    transform()->SetPosition(start_ + slide + glm::vec3(0, hop, 0));
    // The axis lies flat, square to the push, so the figure's top tips the way it is pushed: a
    // push of +z gives +x. A zero or vertical push has no such axis, and the figure then keeps its
    // rotation.
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), push);
    const float angle = glm::radians(86.f) * Smooth(t / 0.32f);
    if (glm::length(axis) > 1e-5f)
        transform()->SetRotation(glm::angleAxis(angle, glm::normalize(axis)) * turn_);
    if (look) look->flash = std::max(0.f, 1.f - t / 0.14f);
    const float burstAt = kFallSeconds - 0.3f;
    // The time test stays true for the remaining frames; burst_ limits the debris to one throw.
    if (t >= burstAt && !burst_) {
        burst_ = true;
        const glm::vec3 centre = transform()->position() + glm::vec3(0, 0.3f, 0);
        bursts::Debris(centre,
                       {burstColor, burstColor * glm::vec4(0.6f, 0.6f, 0.6f, 1.f),
                        glm::vec4(0.95f, 0.95f, 0.95f, 1.f)},
                       22);
        bursts::Puff(centre, {0.85f, 0.85f, 0.9f, 0.5f}, 8, 0.5f);
    }
    if (t >= burstAt) {
        // Shrinks slowly at first over the last 0.3 seconds: halfway through, the scale is still
        // 0.75.
        const float k = 1.f - EaseIn((t - burstAt) / (kFallSeconds - burstAt));
        transform()->SetLocalScale(scale_ * std::max(k, 0.f));
    }
    if (t >= kFallSeconds) Destroy(gameObject());
}

void FallenFigure::Leave(float t) {
    auto* look = GetComponent<MeshRenderer>();
    // It stands a moment first, so the hit that cost it its team is seen before it goes.
    t -= kLeaveDelay;
    if (t < 0) return;
    const float crouch = 0.25f;
    if (t < crouch) {
        // Gathers itself: squashes down, glowing.
        const float k = std::sin(3.14159f * t / crouch);
        // The sine is back at zero when the crouch ends, so the leap begins from normal scale and
        // no glow.
        transform()->SetLocalScale(scale_ *
                                   glm::vec3(1.f + 0.12f * k, 1.f - 0.2f * k, 1.f + 0.12f * k));
        if (look) look->flash = 0.5f * k;
    } else {
        const float u = std::clamp((t - crouch) / (kLeaveSeconds - kLeaveDelay - crouch), 0.f, 1.f);
        // The second factor bends the climb over: it peaks near 3.28 at about u = 0.8 and ends at
        // 3.15.
        const float rise = 4.5f * EaseOut(u) * (1.f - 0.3f * u);
        transform()->SetPosition(start_ + glm::vec3(0, rise, 0) - push * (2.5f * u));
        // Two and a half turns in all, speeding up: only 225 of the 900 degrees are done at the
        // halfway point.
        transform()->SetRotation(
            glm::angleAxis(glm::radians(900.f * EaseIn(u)), glm::vec3(0, 1, 0)) * turn_);
        transform()->SetLocalScale(scale_ * std::max(1.f - 0.8f * u, 0.05f));
        if (look) look->flash = 0.6f * u;
    }
    if (t >= kLeaveSeconds - kLeaveDelay && !burst_) {
        burst_ = true;
        bursts::Puff(transform()->position(), {0.9f, 0.85f, 1.f, 0.6f}, 14, 0.7f);
        bursts::Sparks(transform()->position(), burstColor, 24, 6);
        Destroy(gameObject());
    }
}

FallenFigure* SpawnFallenFigure(GameObject* figure, const glm::vec3& push, FallenFigure::Exit exit,
                                const glm::vec4& burstColor) {
    // Returns null for a null figure, or for one with no model to copy; callers must allow for
    // both.
    if (!figure) return nullptr;
    MeshRenderer* original = nullptr;
    for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>())
        if (r->model) {
            original = r;
            break;
        }
    if (!original) return nullptr;
    Transform* from = original->transform();
    GameObject* o = GameObject::Create("FallenFigure");
    o->transform()->SetPosition(from->position());
    o->transform()->SetRotation(from->rotation());
    // The new object has no parent, so the world scale has to go in as its local scale.
    o->transform()->SetLocalScale(from->lossyScale());
    auto* look = o->AddComponent<MeshRenderer>();
    look->model = original->model;
    auto* fallen = o->AddComponent<FallenFigure>();
    // Set after AddComponent, so these values are there for Start and Update but not for anything
    // run while the component is being added.
    fallen->exit = exit;
    fallen->push = push;
    fallen->burstColor = burstColor;
    return fallen;
}
