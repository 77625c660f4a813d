// Bringing the Box2D world up to date with the scene: bodies and fixtures for the active
// components, teleports for transforms moved from outside, and changed fields.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {
namespace {

// How a collider's local space lies in the plane frame of the body on bodyT's object.
ShapeFrame FrameFor(const Transform* colliderT, const Transform* bodyT,
                    const glm::vec3& bodyScale) {
    // A collider on the body's own object needs the scale alone. One on a child also gets the
    // offset and turn that lead from its space to the body's.
    ShapeFrame f;
    f.bodyScale = bodyScale;
    if (colliderT == bodyT) {
        f.scale = glm::abs(bodyScale);
        return f;
    }
    f.direct = false;
    // Each round wraps the result in one more transform, up to but not including the body's, whose
    // scale arrives as bodyScale. An offset of (1, 0, 0) reaching a parent at (0, 0, 3) with scale
    // 2 and no rotation becomes (2, 0, 3).
    for (const Transform* t = colliderT; t && t != bodyT; t = t->parent()) {
        f.offset = t->localPosition() + t->localRotation() * (t->localScale() * f.offset);
        f.rotation = t->localRotation() * f.rotation;
        f.chainScale = t->localScale() * f.chainScale;
    }
    f.scale = glm::abs(bodyScale * f.chainScale);
    f.angle = PlaneAngle(f.rotation);
    return f;
}

bool SameLayout(const std::vector<PlaneShape>& a, const std::vector<PlaneShape>& b) {
    // Reshape relies on this: equal kinds at equal positions let it cast each existing shape. A
    // capsule that turns from upright to lying changes from a circle to several pieces and fails
    // the test.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind) return false;
    return true;
}

void SetShape(b2CircleShape& circle, const PlaneShape& s) {
    circle.m_p.Set(s.x, s.y);
    circle.m_radius = s.hx;
}

void SetShape(b2PolygonShape& box, const PlaneShape& s) {
    box.SetAsBox(s.hx, s.hy, b2Vec2(s.x, s.y), s.angle);
}

bool Continuous(const Rigidbody* rb) {
    return rb->collisionDetectionMode != CollisionDetectionMode::Discrete;
}

}  // namespace

// Box2D skips contacts between two bodies that are asleep or static, so whatever changes under
// resting bodies (a wall moved onto them, a trigger switched on around them) wakes them.
void PhysicsWorld::Impl::WakeAround(const std::vector<b2Fixture*>& fixtures) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f : fixtures) {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            world.QueryAABB(&waker, f->GetAABB(i));
    }
}

// Refilter only flags pairs; Box2D looks for new ones at the start of a step only after a body
// was placed, so place it where it is and a pair that may touch again begins in the next step.
void PhysicsWorld::Impl::Refilter(const std::vector<b2Fixture*>& fixtures) {
    for (b2Fixture* f : fixtures) f->Refilter();
    if (fixtures.empty()) return;
    // The fixtures passed in belong to one collider and so sit on one body; placing the body of
    // the first covers them all.
    b2Body* body = fixtures.front()->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    WakeAround(fixtures);
}

// ---- sync ----------------------------------------------------------------------------------

Pose PhysicsWorld::Impl::PoseOf(const Transform* t) {
    const Transform* parent = t->parent();
    if (!parent) return WorldPose(t);
    // Siblings synced in a row share one computation of their parent's pose. Sync clears the cache
    // before it starts, because transforms may have moved since the last one.
    if (parent != cachedParent) {
        cachedParent = parent;
        cachedParentPose = WorldPose(parent);
    }
    return ChildPose(cachedParentPose, t);
}

void PhysicsWorld::Impl::Sync() {
    cachedParent = nullptr;
    // The order matters: SyncCollider needs the bodies and their bodyScale_, and ApplyMass needs
    // the final fixtures, since colliders mark the mass dirty when theirs change.
    for (Rigidbody* rb : bodies) SyncBody(rb);
    for (Collider* c : colliders) SyncCollider(c);
    for (Rigidbody* rb : bodies)
        if (rb->body_ && (rb->massDirty_ || rb->mass != rb->appliedMass_)) ApplyMass(rb);
}

void PhysicsWorld::Impl::SyncBody(Rigidbody* rb) {
    if (!rb->gameObject()->activeInHierarchy()) {
        LeaveBody(rb);
        return;
    }
    const Pose pose = PoseOf(rb->transform());
    const glm::vec3& p = pose.position;
    rb->bodyScale_ = pose.scale;
    const b2BodyType type = rb->isKinematic ? b2_kinematicBody : b2_dynamicBody;
    const bool fixedRotation =
        HasConstraint(rb->constraints, RigidbodyConstraints::FreezeRotationY);
    b2Body* body = rb->body_;
    if (!body) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(p.x, p.z);
        def.angle = PlaneAngle(pose.rotation);
        def.fixedRotation = fixedRotation;
        def.bullet = Continuous(rb);
        def.linearDamping = rb->drag;
        def.angularDamping = rb->angularDrag;
        if (type == b2_dynamicBody) {
            def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.z);
            // A positive turn about world y takes x towards minus z, which is a negative angle in
            // the plane (x, z); hence the minus sign wherever angular velocity crosses over.
            def.angularVelocity = fixedRotation ? 0.f : -rb->angularVelocity_;
        }
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->body_ = world.CreateBody(&def);
        rb->syncedX_ = p.x;
        rb->syncedZ_ = p.z;
        rb->syncedRotation_ = pose.rotation;
        rb->massDirty_ = true;
        return;
    }
    if (body->GetType() != type) {
        if (type == b2_kinematicBody) {
            // Saved now because the end of this method zeroes a kinematic body's velocity. On the
            // return to dynamic the stored values go back in: a body switched at (3, 0) sets off
            // again at 3 along x, unless velocity_ was changed meanwhile.
            const b2Vec2 v = body->GetLinearVelocity();
            rb->velocity_ = {v.x, 0.f, v.y};
            rb->angularVelocity_ = -body->GetAngularVelocity();
        }
        body->SetType(type);
        if (type == b2_dynamicBody) {
            body->SetLinearVelocity({rb->velocity_.x, rb->velocity_.z});
            body->SetAngularVelocity(-rb->angularVelocity_);
        }
        // SetType makes Box2D recompute the mass from density, as SetFixedRotation does below, so
        // ApplyMass must put the authored mass back.
        rb->massDirty_ = true;
    }
    if (body->IsFixedRotation() != fixedRotation) {
        body->SetFixedRotation(fixedRotation);
        rb->massDirty_ = true;
    }
    if (body->IsBullet() != Continuous(rb)) body->SetBullet(Continuous(rb));
    if (body->GetLinearDamping() != rb->drag) body->SetLinearDamping(rb->drag);
    if (body->GetAngularDamping() != rb->angularDrag) body->SetAngularDamping(rb->angularDrag);
    // Moved from outside since the physics last placed it: teleport.
    if (p.x != rb->syncedX_ || p.z != rb->syncedZ_ || pose.rotation != rb->syncedRotation_) {
        // Height is left out of the test, so raising an object neither teleports nor wakes its
        // body.
        body->SetTransform({p.x, p.z}, PlaneAngle(pose.rotation));
        body->SetAwake(true);
        rb->syncedX_ = p.x;
        rb->syncedZ_ = p.z;
        rb->syncedRotation_ = pose.rotation;
    }
    if (type == b2_kinematicBody) {
        // Kinematic bodies move only by their transform or MovePosition.
        body->SetLinearVelocity({0.f, 0.f});
        body->SetAngularVelocity(0.f);
    }
}

Rigidbody* PhysicsWorld::Impl::FindAttached(const Collider* c) const {
    if (bodyByObject.empty()) return nullptr;
    // Starts at the collider's own object and stops at the first match, so with bodies on both
    // parent and grandparent the parent's wins.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        auto it = bodyByObject.find(t->gameObject());
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::Impl::SyncCollider(Collider* c) {
    GameObject* go = c->gameObject();
    // Nothing of the collider stays in Box2D while it is off. Once it is on again, the empty
    // fixtures_ leads to the rebuild below.
    if (!c->enabled_ || !go->activeInHierarchy()) {
        LeaveCollider(c);
        return;
    }
    const Transform* t = c->transform();
    Rigidbody* rb = FindAttached(c);
    if (rb && !rb->body_) rb = nullptr;  // cannot happen for an active collider; stay safe
    b2Body* target;
    ShapeFrame frame;
    if (rb) {
        // If the collider was static until now, this nulls body_, so the comparison with target
        // below moves it over.
        DestroyStatic(c);
        target = rb->body_;
        frame = FrameFor(t, rb->transform(), rb->bodyScale_);
    } else {
        const Pose pose = PoseOf(t);
        const glm::vec3& p = pose.position;
        if (!c->staticBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.z);
            def.angle = PlaneAngle(pose.rotation);
            c->staticBody_ = world.CreateBody(&def);
            c->staticPosition_ = p;
            c->staticRotation_ = pose.rotation;
        } else if (p.x != c->staticPosition_.x || p.z != c->staticPosition_.z ||
                   pose.rotation != c->staticRotation_) {
            WakeAround(c->fixtures_);  // what it leaves
            c->staticBody_->SetTransform({p.x, p.z}, PlaneAngle(pose.rotation));
            c->staticPosition_ = p;
            c->staticRotation_ = pose.rotation;
            WakeAround(c->fixtures_);  // and what it comes to
        }
        target = c->staticBody_;
        frame = FrameFor(t, t, pose.scale);
    }
    if (c->body_ != target) {
        // Must come before body_ and attached_ change: it removes the fixtures from the old body
        // and marks the old Rigidbody's mass dirty.
        DestroyFixtures(c);
        c->body_ = target;
    }
    c->attached_ = rb;

    scratch.clear();
    c->AppendShapes(frame, scratch);
    const int layer = go->layer();
    if (c->fixtures_.empty() || c->isTrigger != c->appliedTrigger_ ||
        !SameLayout(scratch, c->shapes_)) {
        // A new trigger state starts the contacts afresh, so the other side sees an enter.
        DestroyFixtures(c);
        // Both are set before CreateFixtures, which takes isSensor from appliedTrigger_;
        // ShouldCollide reads appliedLayer_ for the new pairs.
        c->appliedTrigger_ = c->isTrigger;
        c->appliedLayer_ = layer;
        CreateFixtures(c, scratch);
        WakeAround(c->fixtures_);
        if (rb) rb->massDirty_ = true;
        return;
    }
    if (scratch != c->shapes_) {
        // Same pieces, new sizes: reshape in place, so that touching contacts go on touching.
        WakeAround(c->fixtures_);
        // The wake above reaches the bodies around the old outline; Reshape itself wakes those
        // around the new one.
        Reshape(c, scratch);
        if (rb) rb->massDirty_ = true;
    }
    if (layer != c->appliedLayer_) {
        c->appliedLayer_ = layer;
        Refilter(c->fixtures_);
    }
}

void PhysicsWorld::Impl::CreateFixtures(Collider* c, const std::vector<PlaneShape>& shapes) {
    // Expects body_ to be set and fixtures_ to be empty. Friction and bounce are only starting
    // values here, as PreSolve combines them again for touching solids.
    const PhysicMaterial& m = c->effectiveMaterial();
    b2FixtureDef def;
    // With density 1 a fixture's mass equals its area, which gives ApplyMass the proportions to
    // scale.
    def.density = 1.f;
    def.friction = m.friction;
    def.restitution = m.bounciness;
    def.restitutionThreshold = m.bounceThreshold;
    def.isSensor = c->appliedTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    for (const PlaneShape& s : shapes) {
        if (s.kind == PlaneShape::Kind::Circle) {
            b2CircleShape circle;
            SetShape(circle, s);
            // CreateFixture clones the shape, so a pointer to a local is enough.
            def.shape = &circle;
            c->fixtures_.push_back(c->body_->CreateFixture(&def));
        } else {
            b2PolygonShape box;
            SetShape(box, s);
            def.shape = &box;
            c->fixtures_.push_back(c->body_->CreateFixture(&def));
        }
    }
    c->shapes_ = shapes;
}

void PhysicsWorld::Impl::Reshape(Collider* c, const std::vector<PlaneShape>& shapes) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        // fixtures_ and shapes_ run in parallel, in the order CreateFixtures made them, so index i
        // names the same piece in both.
        b2Shape* shape = c->fixtures_[i]->GetShape();
        if (shapes[i].kind == PlaneShape::Kind::Circle)
            SetShape(*static_cast<b2CircleShape*>(shape), shapes[i]);
        else
            SetShape(*static_cast<b2PolygonShape*>(shape), shapes[i]);
    }
    c->shapes_ = shapes;
    // Placing the body where it is refreshes the broad phase with the new extents.
    c->body_->SetTransform(c->body_->GetPosition(), c->body_->GetAngle());
    WakeAround(c->fixtures_);
}

void PhysicsWorld::Impl::ApplyMass(Rigidbody* rb) {
    b2Body* body = rb->body_;
    rb->massDirty_ = false;
    rb->appliedMass_ = rb->mass;
    // Nothing is lost for a kinematic body: SyncBody marks the mass dirty again when the type
    // changes, so it is applied once the body is dynamic.
    if (body->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density; keep its distribution, take the authored total.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // Box2D would take a mass of 0 or less as 1, so the floor is a tiny positive value.
    const float mass = std::max(rb->mass, 1e-6f);
    // Inertia scales with the mass while the centre stays. A centred 2 by 3 box has mass 6 and
    // inertia 6.5 at density 1; with an authored mass of 3 it gets 3.25.
    md.I = md.mass > 0.f ? md.I * (mass / md.mass) : 0.f;
    md.mass = mass;
    body->SetMassData(&md);
}

void PhysicsWorld::Impl::DestroyFixtures(Collider* c) {
    if (c->body_)
        for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
    if (!c->fixtures_.empty() && c->attached_) c->attached_->massDirty_ = true;
    c->fixtures_.clear();
    c->shapes_.clear();
}

void PhysicsWorld::Impl::DestroyStatic(Collider* c) {
    if (!c->staticBody_) return;
    if (c->body_ == c->staticBody_) {
        c->fixtures_.clear();  // they go with the body
        c->shapes_.clear();
        c->body_ = nullptr;
    }
    world.DestroyBody(c->staticBody_);
    c->staticBody_ = nullptr;
}

void PhysicsWorld::Impl::LeaveCollider(Collider* c) {
    // The fixtures go first, while body_ still points to the body that holds them. Calling this
    // again for a collider that has already left finds nothing to do.
    DestroyFixtures(c);
    DestroyStatic(c);
    c->body_ = nullptr;
    c->attached_ = nullptr;
}

void PhysicsWorld::Impl::LeaveBody(Rigidbody* rb) {
    b2Body* body = rb->body_;
    if (!body) return;
    // Kept for the next activation, when SyncBody creates a dynamic body with these velocities. A
    // kinematic body is passed over, as its zeroed velocity would overwrite the stored one.
    if (body->GetType() == b2_dynamicBody) {
        const b2Vec2 v = body->GetLinearVelocity();
        rb->velocity_ = {v.x, 0.f, v.y};
        rb->angularVelocity_ = -body->GetAngularVelocity();
    }
    // Destroying the body frees its fixtures, so no collider may keep pointers to them. With body_
    // null, SyncCollider builds those still active anew on whichever body they then belong to.
    for (Collider* c : colliders)
        if (c->body_ == body) {
            c->fixtures_.clear();  // they go with the body
            c->shapes_.clear();
            c->body_ = nullptr;
        }
    world.DestroyBody(body);
    rb->body_ = nullptr;
    rb->moveApplied_ = false;
}

}  // namespace engine
