#pragma once
// The physics service of one engine: a Box2D world in the ground plane, world (x, z) = Box2D
// (x, y). It is created on first use, steps in the engine's fixed step, and goes away with its
// engine, so a new engine starts with an empty world and a fresh layer matrix.
//
// One fixed step:
//   1. sync: bodies and fixtures for the active Rigidbodies and Colliders; transforms moved from
//      outside teleport their bodies (static colliders included); changed fields are applied;
//   2. simulate in equal sub-steps, as many as keep every body under Box2D's compiled-in limit
//      of 2 units of travel per step even after this step's collisions, so fast bullets keep
//      their exact speed (the limit would otherwise clamp, for good, anything above 100 units/s
//      at 0.02 s);
//   3. write the moved bodies back to their transforms;
//   4. deliver the contacts that began during the step, in the order they happened:
//      OnCollisionEnter / OnTriggerEnter to the behaviours on both objects (and on the objects of
//      their Rigidbodies, when a collider sits on a child). Targets that were destroyed,
//      deactivated or disabled by then get nothing.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/ray.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    // The current engine's world, made on first use.
    static PhysicsWorld& Get();
    static std::unique_ptr<PhysicsWorld> CreateService(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    // Travel per sub-step that the sub-step count keeps the fastest possible body under; Box2D
    // clamps above 2 units. The margin covers rounding and the odd gain of a stacked contact.
    float maxTravelPerSubstep = 1.9f;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    void SyncTransforms();
    // One fixed step of dt seconds (the engine calls it with its fixed step).
    void Simulate(float dt);
    int lastSubsteps() const { return lastSubsteps_; }

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    PhysicsWorld();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    // Takes the collider or body out of the Box2D world at once (deactivated, disabled).
    void Leave(Collider* c);
    void Leave(Rigidbody* rb);

    std::unique_ptr<Impl> impl_;
    int lastSubsteps_ = 0;
    SystemHook step_;
};

}  // namespace engine
