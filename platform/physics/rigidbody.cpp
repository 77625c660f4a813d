/*
 * Reads and drives a body in the ground plane, where world (x, z) is Box2D (x, y). The velocity
 * setters store the value in the component and pass it on only to a dynamic body, so it is kept
 * while there is none. Attaching registers with the physics world, whose step consumes queued
 * moves.
 */
#include "platform/physics/rigidbody.h"

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_shape.h"

namespace engine {

glm::vec3 Rigidbody::velocity() const {
    if (body_ && body_->GetType() == b2_dynamicBody) {
        const b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, 0.f, v.y};
    }
    return {velocity_.x, 0.f, velocity_.z};
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = {v.x, 0.f, v.z};
    if (body_ && body_->GetType() == b2_dynamicBody) body_->SetLinearVelocity({v.x, v.z});
}

glm::vec3 Rigidbody::angularVelocity() const {
    // Box2D turns the other way round (see PlaneAngle).
    if (body_ && body_->GetType() == b2_dynamicBody)
        return {0.f, -body_->GetAngularVelocity(), 0.f};
    return {0.f, angularVelocity_, 0.f};
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w.y;
    if (body_ && body_->GetType() == b2_dynamicBody) body_->SetAngularVelocity(-w.y);
}

glm::vec3 Rigidbody::position() const {
    const glm::vec3 p = transform()->position();
    if (!body_) return p;
    const b2Vec2 b = body_->GetPosition();
    return {b.x, p.y, b.y};
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    // A move still queued would override this placement in the next step.
    hasMove_ = false;
    transform()->SetPosition(p);
    if (!body_) return;
    // Place the body now, so that reading the position back gives what was set.
    const glm::vec3 placed = WorldPose(transform()).position;
    body_->SetTransform({placed.x, placed.z}, body_->GetAngle());
    body_->SetAwake(true);
    // Recorded so the next sync does not take this placement for an outside teleport.
    syncedX_ = placed.x;
    syncedZ_ = placed.z;
}

// The last target before a step wins. A kinematic body moving 1 unit in 0.02 s gets 50 units/s.
void Rigidbody::MovePosition(const glm::vec3& p) {
    hasMove_ = true;
    moveTarget_ = p;
}

void Rigidbody::OnAttached() {
    world_ = &PhysicsWorld::Get();
    world_->Add(this);
}

void Rigidbody::OnActiveChanged(bool active) {
    if (!active && world_) world_->Leave(this);
}

void Rigidbody::OnDetached() {
    // Null here if the physics world was destroyed first.
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

}  // namespace engine
