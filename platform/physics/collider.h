#pragma once
// Colliders: the shapes of the physics, in the ground plane (world x and z; heights are only
// drawn). A collider on an object with a Rigidbody, or under one, moves with that body; any other
// collider is static, yet still follows its transform when something moves it (moving walls and
// hurdles are static colliders).
//
// The plain fields (isTrigger, center, size, ...) may be changed at any time: the physics picks
// them up before its next step and before every query. Switching isTrigger starts the contacts
// of the collider afresh, so a solid that becomes a trigger reports OnTriggerEnter for what it
// then overlaps, and the other way round.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/plane_shape.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// An axis-aligned box in the world.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half the size

    glm::vec3 size() const { return extents * 2.f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool Contains(const glm::vec3& p) const;
    bool Intersects(const Bounds& other) const;
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    // Shared between colliders; nullptr means the default material.
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    // This collider's own material: on first use a copy of the shared one is made and assigned,
    // so changing it affects no other collider.
    PhysicMaterial& material();
    // The material in effect (the shared one, or the default).
    const PhysicMaterial& effectiveMaterial() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // The Rigidbody on this object or the nearest parent that has one; nullptr when static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (heights from the shape's 3D size).
    Bounds bounds() const;

  protected:
    void OnAttached() override;
    void OnActiveChanged(bool active) override;
    void OnDetached() override;

    // The collider's footprint in the plane, as circles and boxes in the frame given.
    virtual void AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const = 0;
    // Half the collider's height, for bounds; scale is the collider's absolute world scale.
    virtual float HalfHeight(const glm::vec3& scale) const = 0;
    virtual glm::vec3 LocalCenter() const = 0;

  private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    std::shared_ptr<PhysicMaterial> ownMaterial_;  // what material() handed out

    // Physics state, kept by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;        // the body the fixtures are on
    b2Body* staticBody_ = nullptr;  // own body while static
    std::vector<b2Fixture*> fixtures_;
    std::vector<PlaneShape> shapes_;  // what the fixtures were built from
    Rigidbody* attached_ = nullptr;
    int appliedLayer_ = 0;
    bool appliedTrigger_ = false;
    glm::vec3 staticPosition_{0.f};
    glm::quat staticRotation_{1.f, 0.f, 0.f, 0.f};
};

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

  protected:
    void AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const override;
    float HalfHeight(const glm::vec3& scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
};

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;

  protected:
    void AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const override;
    float HalfHeight(const glm::vec3& scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
};

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z). Standing upright (y) it is a
// circle in the plane; lying along x or z it is a box with round ends.
class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;  // end to end, round ends included
    int direction = 1;

  protected:
    void AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const override;
    float HalfHeight(const glm::vec3& scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
};

}  // namespace engine
