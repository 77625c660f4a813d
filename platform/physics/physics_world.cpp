#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D also clamps turning, at a quarter turn per step; keep well below it.
constexpr float kMaxTurnPerSubstep = 0.25f * b2_pi;
// A body gone wild must not stall the frame.
constexpr int kMaxSubsteps = 64;

}  // namespace

// ---- life ----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.f, 0.f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    step_.Reset();
    // The engine's objects are gone by now; make sure nothing points into the Box2D world.
    for (Collider* c : impl_->colliders) {
        c->world_ = nullptr;
        c->body_ = c->staticBody_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody* rb : impl_->bodies) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    return GetService<PhysicsWorld>();
}

std::unique_ptr<PhysicsWorld> PhysicsWorld::CreateService(Engine& engine) {
    std::unique_ptr<PhysicsWorld> world(new PhysicsWorld());
    PhysicsWorld* raw = world.get();
    world->step_ = SystemHook(engine, Phase::FixedStep, [raw] {
        raw->Simulate(static_cast<float>(Engine::Current().time().fixedDeltaTime));
    });
    return world;
}

void PhysicsWorld::Add(Collider* c) {
    impl_->colliders.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) {
    impl_->LeaveCollider(c);
    auto& v = impl_->colliders;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

void PhysicsWorld::Add(Rigidbody* rb) {
    impl_->bodies.push_back(rb);
    impl_->bodyByObject.emplace(rb->gameObject(), rb);
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    impl_->LeaveBody(rb);
    auto& v = impl_->bodies;
    v.erase(std::remove(v.begin(), v.end(), rb), v.end());
    auto it = impl_->bodyByObject.find(rb->gameObject());
    if (it != impl_->bodyByObject.end() && it->second == rb) {
        impl_->bodyByObject.erase(it);
        for (Rigidbody* other : v)
            if (other->gameObject() == rb->gameObject()) {
                impl_->bodyByObject.emplace(other->gameObject(), other);
                break;
            }
    }
    for (Collider* c : impl_->colliders)
        if (c->attached_ == rb) c->attached_ = nullptr;
}

void PhysicsWorld::Leave(Collider* c) {
    impl_->LeaveCollider(c);
}
void PhysicsWorld::Leave(Rigidbody* rb) {
    impl_->LeaveBody(rb);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision needs layers in 0..31; got " + std::to_string(a) +
                   " and " + std::to_string(b) + ".");
        return;
    }
    auto set = [&](int i, int j) {
        if (ignore)
            impl_->ignored[i] |= 1u << j;
        else
            impl_->ignored[i] &= ~(1u << j);
    };
    set(a, b);
    set(b, a);
    for (Collider* c : impl_->colliders) impl_->Refilter(c->fixtures_);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->Ignored(a, b);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

// ---- step ----------------------------------------------------------------------------------

// Box2D clamps a body's travel per step after solving the step's contacts, so the sub-step must
// be short enough for the fastest speed any body may have after a collision, not just before.
// With bounciness at most 1 a collision adds no kinetic energy, so no body of mass m gets faster
// than sqrt(2 E / m); and one collision at most throws a body off at its own speed plus twice the
// closing speed. Kinematic bodies add up to twice their own speed to what they hit.
int PhysicsWorld::Impl::SubstepsFor(float dt, float maxTravel) const {
    float energy = 0.f, fastest = 0.f, fastestKinematic = 0.f, fastestTurn = 0.f;
    for (const Rigidbody* rb : bodies) {
        const b2Body* body = rb->body_;
        if (!body) continue;
        const float speed = body->GetLinearVelocity().Length();
        fastestTurn = std::max(fastestTurn, std::abs(body->GetAngularVelocity()));
        if (body->GetType() == b2_kinematicBody) {
            fastestKinematic = std::max(fastestKinematic, speed);
            continue;
        }
        fastest = std::max(fastest, speed);
        energy += 0.5f * body->GetMass() * speed * speed;
    }
    float bound = std::max(fastest, fastestKinematic);
    for (const Rigidbody* rb : bodies) {
        const b2Body* body = rb->body_;
        if (!body || body->GetType() != b2_dynamicBody) continue;
        const float speed = body->GetLinearVelocity().Length();
        const float byEnergy = std::sqrt(2.f * energy / std::max(body->GetMass(), 1e-6f));
        const float byCollision = speed + 2.f * (speed + fastest);
        bound = std::max(bound, std::min(byEnergy, byCollision) + 2.f * fastestKinematic);
    }
    const float n = std::max(std::ceil(bound * dt / maxTravel),
                             std::ceil(fastestTurn * dt / kMaxTurnPerSubstep));
    if (!(n <= kMaxSubsteps)) return kMaxSubsteps;  // also NaN
    return std::max(1, static_cast<int>(n));
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0.f)) return;
    Impl& w = *impl_;
    w.Sync();
    for (Rigidbody* rb : w.bodies) {
        b2Body* body = rb->body_;
        if (!body) continue;
        rb->preX_ = body->GetPosition().x;
        rb->preY_ = body->GetPosition().y;
        rb->preAngle_ = body->GetAngle();
        if (!rb->hasMove_) continue;
        rb->hasMove_ = false;
        const b2Vec2 target(rb->moveTarget_.x, rb->moveTarget_.z);
        if (body->GetType() == b2_kinematicBody) {
            body->SetLinearVelocity((1.f / dt) * (target - body->GetPosition()));
            rb->moveApplied_ = true;
        } else {
            body->SetTransform(target, body->GetAngle());
        }
        body->SetAwake(true);
    }

    // Plane axes that are frozen keep their value through the sub-steps.
    struct Frozen {
        b2Body* body;
        bool x, z;
        b2Vec2 at;
    };
    std::vector<Frozen> frozen;
    for (Rigidbody* rb : w.bodies) {
        if (!rb->body_ || rb->body_->GetType() != b2_dynamicBody) continue;
        const bool x = HasConstraint(rb->constraints, RigidbodyConstraints::FreezePositionX);
        const bool z = HasConstraint(rb->constraints, RigidbodyConstraints::FreezePositionZ);
        if (x || z) frozen.push_back({rb->body_, x, z, rb->body_->GetPosition()});
    }
    auto holdFrozen = [&] {
        for (const Frozen& f : frozen) {
            b2Vec2 p = f.body->GetPosition(), v = f.body->GetLinearVelocity();
            if (f.x) p.x = f.at.x, v.x = 0.f;
            if (f.z) p.y = f.at.y, v.y = 0.f;
            f.body->SetLinearVelocity(v);
            if (p != f.body->GetPosition()) f.body->SetTransform(p, f.body->GetAngle());
        }
    };
    holdFrozen();

    const int n = w.SubstepsFor(dt, std::max(maxTravelPerSubstep, 0.01f));
    lastSubsteps_ = n;
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        w.world.Step(h, kVelocityIterations, kPositionIterations);
        holdFrozen();
        if (!w.warnedClamp) w.CheckClamp(h);
    }
    w.WriteBack();
    w.ScanKinematicTriggers();
    w.Deliver();
}

// The sub-step count should make this impossible; say so if it ever happens, since the clamp
// stays in the body's velocity.
void PhysicsWorld::Impl::CheckClamp(float h) {
    for (const Rigidbody* rb : bodies) {
        if (!rb->body_ || rb->body_->GetLinearVelocity().Length() * h < 0.995f * b2_maxTranslation)
            continue;
        warnedClamp = true;
        Log::Warning("Physics: '" + rb->gameObject()->name() +
                     "' reached Box2D's travel limit per step; its speed may have been cut.");
        return;
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body) continue;
        const bool moved = body->GetType() == b2_dynamicBody || rb->moveApplied_;
        if (rb->moveApplied_) {
            body->SetLinearVelocity({0.f, 0.f});
            rb->moveApplied_ = false;
        }
        if (!moved) continue;
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        if (p.x == rb->preX_ && p.y == rb->preY_ && angle == rb->preAngle_) continue;
        Transform* t = rb->transform();
        t->SetPosition({p.x, t->position().y, p.y});
        if (angle != rb->preAngle_ && !body->IsFixedRotation())
            t->SetRotation(glm::angleAxis(rb->preAngle_ - angle, glm::vec3(0.f, 1.f, 0.f)) *
                           t->rotation());
        // Remember what the sync will read now, so only outside moves count as teleports.
        const Pose placed = WorldPose(t);
        rb->syncedX_ = placed.position.x;
        rb->syncedZ_ = placed.position.z;
        rb->syncedRotation_ = placed.rotation;
    }
}

}  // namespace engine
