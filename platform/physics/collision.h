#pragma once
// What the physics reports to behaviours and to ray casts. The physics runs in the ground plane
// (world x and z): normals have y = 0, and a point's height is the height of the object it
// belongs to (for contacts: the receiving collider's object; for ray hits: the ray's origin).
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // out of the other collider, towards this one
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Passed to OnCollisionEnter of the behaviours on each of the two objects; it describes the
// other side. The receiving behaviour's own Rigidbody already has its velocity after the bounce.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its body, or nullptr for a static collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // and its transform
    // Velocity of the other body relative to this one when the contact began (before the bounce).
    glm::vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the collider's transform
};

}  // namespace engine
