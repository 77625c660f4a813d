#pragma once
// Internal to the physics: a collider's footprint in the plane, in the frame of the Box2D body
// it is attached to. Built from the transforms every sync and compared exactly, so the fixtures
// are only touched when something really changed.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

struct PlaneShape {
    enum class Kind : unsigned char { Circle, Box };
    Kind kind = Kind::Circle;
    float x = 0.f, y = 0.f;    // centre in the body frame (Box2D coordinates)
    float angle = 0.f;         // boxes: turn in the body frame
    float hx = 0.f, hy = 0.f;  // boxes: half extents; circles: radius in hx
    bool operator==(const PlaneShape&) const = default;
};

// A transform's world placement, composed in one walk up the parents with quaternions rather
// than matrices: the sync does this for every body and collider at every step. (A parent with
// both a turn and an uneven scale shears its children; that is approximated.)
struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};
Pose WorldPose(const Transform* t);
// The pose of t given its parent's (WorldPose is this, applied from the root down).
Pose ChildPose(const Pose& parent, const Transform* t);

// Maps a collider's local space into the plane frame of its body.
struct ShapeFrame {
    bool direct = true;  // the collider is on the body's own object
    // Otherwise, collider local -> body object local: offset + rotation * (chainScale * p).
    glm::vec3 offset{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 chainScale{1.f};
    glm::vec3 bodyScale{1.f};  // world scale of the body's object
    glm::vec3 scale{1.f};      // absolute scale of the collider's local axes in the plane frame
    float angle = 0.f;         // turn of the collider's local axes in the body frame

    glm::vec2 Map(const glm::vec3& local) const {
        const glm::vec3 p = direct ? local : offset + rotation * (chainScale * local);
        return {p.x * bodyScale.x, p.z * bodyScale.z};
    }
};

// World yaw of a rotation as a Box2D angle. World (x, z) maps to Box2D (x, y), which mirrors the
// sense of turning: a turn of +a about world y is a Box2D angle of -a.
float PlaneAngle(const glm::quat& rotation);

}  // namespace engine
