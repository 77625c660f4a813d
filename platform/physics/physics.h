#pragma once
// Scene-script access to the physics of the current engine: ray casts and the layer collision
// matrix. Everything of the physics in one include.
//
// The physics runs in the ground plane: world (x, z). A ray's direction is flattened onto the
// plane and distances are measured there; hit points keep the ray origin's height.
#include <limits>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray.h"
#include "platform/physics/rigidbody.h"

namespace engine {

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider on a layer in layerMask that the ray enters within maxDistance.
    // A ray that starts inside a collider does not hit that collider.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix (symmetric; every pair collides at first). Ignored pairs neither
    // touch nor report triggers.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Whether queries hit triggers when they say UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Whether queries first bring the physics up to date with moved transforms and changed
    // colliders (default true). Off, they see the state of the last physics step.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    static void SyncTransforms();
};

}  // namespace engine
