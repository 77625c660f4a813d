#pragma once
// Internal to the physics: the Box2D side of PhysicsWorld.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_shape.h"
#include "platform/physics/rigidbody.h"

namespace engine {

inline Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Colliders are paired by instance id, which is never reused (addresses are).
using PairKey = std::pair<uint64_t, uint64_t>;
inline PairKey KeyOf(const Collider* a, const Collider* b) {
    const uint64_t x = a->InstanceId(), y = b->InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// A contact that began during the step, delivered after it.
struct PendingContact {
    Ref<Collider> a, b;
    bool trigger = false;
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints] = {{0.f, 0.f}, {0.f, 0.f}};
    float separations[b2_maxManifoldPoints] = {};
    b2Vec2 normal{0.f, 0.f};  // from a towards b
    b2Vec2 velocityA{0.f, 0.f}, velocityB{0.f, 0.f};
};

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    Impl();

    b2World world;
    std::vector<Collider*> colliders;  // in the order they were added: sync order is fixed
    std::vector<Rigidbody*> bodies;
    std::unordered_map<const GameObject*, Rigidbody*> bodyByObject;  // look-ups only
    std::array<uint32_t, 32> ignored{};                              // bit j of [i]: i-j ignored
    // Touching fixture pairs per collider pair: a collider made of several fixtures begins and
    // ends a contact once.
    std::map<PairKey, int> touching;
    std::vector<PendingContact> pending;
    std::vector<PairKey> kinematicOverlaps;  // sorted; trigger pairs Box2D does not report
    std::vector<PlaneShape> scratch;
    // Siblings share their parent's pose; within one sync nothing moves.
    const Transform* cachedParent = nullptr;
    Pose cachedParentPose;
    Pose PoseOf(const Transform* t);
    bool warnedClamp = false;

    bool Ignored(int a, int b) const { return (ignored[a] >> b) & 1u; }

    // b2ContactFilter / b2ContactListener
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Sync
    void Sync();
    void SyncBody(Rigidbody* rb);
    void SyncCollider(Collider* c);
    void ApplyMass(Rigidbody* rb);
    Rigidbody* FindAttached(const Collider* c) const;
    void CreateFixtures(Collider* c, const std::vector<PlaneShape>& shapes);
    void Reshape(Collider* c, const std::vector<PlaneShape>& shapes);
    void DestroyFixtures(Collider* c);
    void DestroyStatic(Collider* c);
    void LeaveCollider(Collider* c);
    void LeaveBody(Rigidbody* rb);
    // Box2D skips contacts between two bodies that are asleep or static: wake what is around.
    void WakeAround(const std::vector<b2Fixture*>& fixtures);
    void Refilter(const std::vector<b2Fixture*>& fixtures);

    // Step
    int SubstepsFor(float dt, float maxTravel) const;
    void CheckClamp(float h);
    void WriteBack();
    void ScanKinematicTriggers();
    void Deliver();
};

}  // namespace engine
