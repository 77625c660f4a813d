/*
 * Forwards each static call to the PhysicsWorld that Get() returns at that moment and keeps no
 * state of its own. The settings therefore live in that world, and the ray cast overloads all end
 * in its Raycast, which reads them afresh on each call.
 */
#include "platform/physics/physics.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(Ray(origin, direction), hit, maxDistance, layerMask,
                                       triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // For callers who only want a yes or no; the details are dropped.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Get().queriesHitTriggers = value;
}
bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Get().autoSyncTransforms;
}
// While this is off, Raycast skips its sync but still judges enabled state, layer and isTrigger by
// their current values.
void Physics::SetAutoSyncTransforms(bool value) {
    PhysicsWorld::Get().autoSyncTransforms = value;
}
void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
