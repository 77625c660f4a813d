#pragma once
// A body that the physics moves, in the ground plane (world x and z). Velocities are 3D vectors
// whose y is ignored (and read back as 0); there is no gravity in the plane.
//
// - Dynamic (the default): moved by its velocity and by contacts; after every physics step its
//   position (and, when rotation is not frozen, its turn about the vertical axis) is written back
//   to the Transform. Moving the Transform from outside teleports the body.
// - Kinematic: follows its Transform, or MovePosition; its velocity is not applied. It pushes
//   dynamic bodies, and it reports triggers against static and kinematic colliders too.
//
// The plain fields are picked up before the next physics step. The velocity survives the object
// being inactive; set it to zero explicitly to stop a pooled object.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// Anything but Discrete gives the body continuous collision against other moving bodies too
// (against static colliders it is always continuous). Fast bullets want Continuous.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

class Rigidbody : public Component {
  public:
    float mass = 1.f;
    float drag = 0.f;  // linear damping, per second
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;  // kept for authored data; the plane has no gravity
    // Only the turn about the vertical axis (FreezeRotationY) and the plane's axes
    // (FreezePositionX, FreezePositionZ) mean anything here.
    RigidbodyConstraints constraints = RigidbodyConstraints::FreezeRotation;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Turn rate about the vertical axis, in radians per second, as (0, y, 0).
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // World position of the body (the Transform's height).
    glm::vec3 position() const;
    // Teleports the body and its Transform.
    void SetPosition(const glm::vec3& p);
    // Moves the body to p during the next physics step: a kinematic body sweeps there (pushing
    // what is in its way), a dynamic one is placed there.
    void MovePosition(const glm::vec3& p);

  protected:
    void OnAttached() override;
    void OnActiveChanged(bool active) override;
    void OnDetached() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    glm::vec3 velocity_{0.f};
    float angularVelocity_ = 0.f;
    bool hasMove_ = false;
    glm::vec3 moveTarget_{0.f};
    bool moveApplied_ = false;  // a kinematic move is running in this step
    // The Transform pose the body was last placed at or written to.
    float syncedX_ = 0.f, syncedZ_ = 0.f;
    glm::quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 bodyScale_{1.f};  // world scale of the object, as of the last sync
    // Body pose before the step, to write back only what moved.
    float preX_ = 0.f, preY_ = 0.f, preAngle_ = 0.f;
    // Settings the body was built with.
    float appliedMass_ = -1.f;
    bool massDirty_ = true;
};

}  // namespace engine
