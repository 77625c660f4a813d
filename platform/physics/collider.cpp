/*
 * Flattens 3D colliders into 2D shapes on the world's x-z plane, where plane y stands for world z.
 * Each collider type appends boxes and circles for a given ShapeFrame and reports its half height
 * separately, since the plane has no vertical axis. Bounds are rebuilt from those same shapes on
 * every call. A collider registers with the physics world when attached and keeps that pointer
 * until detached, so that disabling or deactivating it can take it out at once.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_shape.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

// Box2D needs some area and some radius; anything thinner is made this thick.
constexpr float kMinExtent = 0.005f;

float Max3(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

}  // namespace

// Scale is combined per axis and never sheared, so a turned child under an unevenly scaled parent
// keeps its right angles.
Pose ChildPose(const Pose& parent, const Transform* t) {
    Pose pose;
    pose.position = parent.position + parent.rotation * (parent.scale * t->localPosition());
    pose.rotation = parent.rotation * t->localRotation();
    pose.scale = parent.scale * t->localScale();
    return pose;
}

// Recurses up to the root, which is composed with a default Pose, then applies each local
// transform on the way back down.
Pose WorldPose(const Transform* t) {
    const Transform* parent = t->parent();
    return ChildPose(parent ? WorldPose(parent) : Pose{}, t);
}

// Angle from plane x towards plane y (world z), in radians. This runs opposite to a turn about
// world y: +90 degrees takes the right axis to (0, 0, -1), which gives -pi/2.
float PlaneAngle(const glm::quat& rotation) {
    if (rotation.x == 0.f && rotation.y == 0.f && rotation.z == 0.f) return 0.f;  // unturned
    const glm::vec3 right = rotation * glm::vec3(1.f, 0.f, 0.f);
    // With the right axis nearly vertical, its projection is too short to give a stable direction.
    if (right.x * right.x + right.z * right.z > 1e-8f) return std::atan2(right.z, right.x);
    // Rolled on its side: the forward axis still lies in the plane.
    const glm::vec3 forward = rotation * glm::vec3(0.f, 0.f, 1.f);
    return std::atan2(-forward.x, forward.z);
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b,
                              PhysicMaterialCombine modeB) {
    // The mode with the higher enum value wins, so the order of the enumerators sets the priority
    // and swapping the two colliders changes nothing.
    switch (std::max(modeA, modeB)) {
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
            break;
    }
    return (a + b) * 0.5f;
}

// Points on the faces count as inside.
bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& o) const {
    const glm::vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
}

// ---- Collider ------------------------------------------------------------------------------

PhysicMaterial& Collider::material() {
    // A material handed out before and still assigned is this collider's own already.
    if (!ownMaterial_ || sharedMaterial != ownMaterial_) {
        // Copies the assigned material, so changes made through the returned reference do not
        // reach other colliders sharing it. Assigning a different sharedMaterial later leads to a
        // fresh copy on the next call.
        ownMaterial_ =
            std::make_shared<PhysicMaterial>(sharedMaterial ? *sharedMaterial : PhysicMaterial{});
        sharedMaterial = ownMaterial_;
    }
    return *ownMaterial_;
}

const PhysicMaterial& Collider::effectiveMaterial() const {
    static const PhysicMaterial defaultMaterial;
    return sharedMaterial ? *sharedMaterial : defaultMaterial;
}

void Collider::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Only disabling acts on the world here; enabling just sets the flag.
    if (!value && world_) world_->Leave(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

// Shapes are built around the collider's own origin with its scale alone, then turned by the plane
// angle and moved to the world position.
Bounds Collider::bounds() const {
    const Transform* t = transform();
    const glm::vec3 lossy = t->lossyScale();
    ShapeFrame frame;
    frame.bodyScale = lossy;
    frame.scale = glm::abs(lossy);
    std::vector<PlaneShape> shapes;
    AppendShapes(frame, shapes);

    const glm::vec3 origin = t->position();
    const float angle = PlaneAngle(t->rotation());
    const float c = std::cos(angle), s = std::sin(angle);
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    // Grows the box by a point in the collider's plane coordinates, padded by rx and ry. Circles
    // pass their radius as padding, as turning does not change their reach; box corners pass 0.
    auto extend = [&](float x, float y, float rx, float ry) {
        const float wx = origin.x + c * x - s * y, wy = origin.z + s * x + c * y;
        lo[0] = std::min(lo[0], wx - rx);
        hi[0] = std::max(hi[0], wx + rx);
        lo[1] = std::min(lo[1], wy - ry);
        hi[1] = std::max(hi[1], wy + ry);
    };
    for (const PlaneShape& p : shapes) {
        if (p.kind == PlaneShape::Kind::Circle) {
            extend(p.x, p.y, p.hx, p.hx);
            continue;
        }
        const float bc = std::cos(p.angle), bs = std::sin(p.angle);
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of the corner index picks the x side and bit 1 the y side, so 0 to 3 visit all
            // four corners.
            const float lx = corner & 1 ? p.hx : -p.hx, ly = corner & 2 ? p.hy : -p.hy;
            extend(p.x + bc * lx - bs * ly, p.y + bs * lx + bc * ly, 0.f, 0.f);
        }
    }
    Bounds b;
    // Without shapes the limits are still infinite and the centre would become NaN, so the default
    // bounds are returned.
    if (shapes.empty()) return b;
    const float height = HalfHeight(frame.scale);
    const float y = t->TransformPoint(LocalCenter()).y;
    // Limits of 1 and 5 give a centre of 3 and an extent of 2.
    b.center = {(lo[0] + hi[0]) * 0.5f, y, (lo[1] + hi[1]) * 0.5f};
    b.extents = {(hi[0] - lo[0]) * 0.5f, height, (hi[1] - lo[1]) * 0.5f};
    return b;
}

void Collider::OnAttached() {
    world_ = &PhysicsWorld::Get();
    world_->Add(this);
}

void Collider::OnActiveChanged(bool active) {
    // Also called when the layer changes; the next sync re-filters then.
    if (!active && world_) world_->Leave(this);
}

void Collider::OnDetached() {
    // The world holds a raw pointer to this collider, so it has to be removed before the link is
    // cleared.
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

// ---- shapes --------------------------------------------------------------------------------

void BoxCollider::AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const {
    const glm::vec2 c = frame.Map(center);
    const float hx = std::max(std::abs(size.x) * frame.scale.x * 0.5f, kMinExtent);
    // The box's z size becomes its plane y half extent: size.z 2 at scale 3 gives 3. A flat side
    // is raised to kMinExtent.
    const float hy = std::max(std::abs(size.z) * frame.scale.z * 0.5f, kMinExtent);
    out.push_back({PlaneShape::Kind::Box, c.x, c.y, frame.angle, hx, hy});
}

float BoxCollider::HalfHeight(const glm::vec3& scale) const {
    return std::abs(size.y) * scale.y * 0.5f;
}

void SphereCollider::AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const {
    const glm::vec2 c = frame.Map(center);
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // 2, 3) gives 1.5.
    const float r = std::max(std::abs(radius) * Max3(frame.scale), kMinExtent);
    out.push_back({PlaneShape::Kind::Circle, c.x, c.y, 0.f, r, 0.f});
}

float SphereCollider::HalfHeight(const glm::vec3& scale) const {
    return std::abs(radius) * Max3(scale);
}

namespace {

struct CapsuleSize {
    int axis;
    float radius;  // scaled
    float inner;   // scaled half distance between the centres of the round ends
};

// The radius follows the larger scale across the axis, the height the scale along it. The half
// height never drops below the radius, so inner is never negative: at scale 1, radius 0.5 and
// height 2 give inner 0.5, while height 0.5 gives inner 0, a ball.
CapsuleSize MeasureCapsule(int direction, float radius, float height, const glm::vec3& scale) {
    const int axis = std::clamp(direction, 0, 2);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const float r = std::max(std::abs(radius) * std::max(scale[a], scale[b]), kMinExtent);
    const float half = std::max(std::abs(height) * scale[axis] * 0.5f, r);
    return {axis, r, half - r};
}

}  // namespace

void CapsuleCollider::AppendShapes(const ShapeFrame& frame, std::vector<PlaneShape>& out) const {
    const CapsuleSize cap = MeasureCapsule(direction, radius, height, frame.scale);
    const glm::vec2 c = frame.Map(center);
    // Seen from above, an upright capsule is a circle, and so in effect is one whose straight part
    // is too short for a box.
    if (cap.axis == 1 || cap.inner <= kMinExtent) {
        out.push_back({PlaneShape::Kind::Circle, c.x, c.y, 0.f, cap.radius, 0.f});
        return;
    }
    // Lying down: a box between two round ends.
    glm::vec3 offset(0.f);
    // inner is already scaled, while Map takes local coordinates, so the scale is divided out
    // first; the floor prevents division by zero.
    offset[cap.axis] = cap.inner / std::max(frame.scale[cap.axis], 1e-6f);
    const glm::vec2 e0 = frame.Map(center + offset), e1 = frame.Map(center - offset);
    const bool alongX = cap.axis == 0;
    // The box spans only the straight part; the two circles centred on its ends add the radius,
    // for a total reach of inner + radius.
    out.push_back({PlaneShape::Kind::Box, c.x, c.y, frame.angle, alongX ? cap.inner : cap.radius,
                   alongX ? cap.radius : cap.inner});
    out.push_back({PlaneShape::Kind::Circle, e0.x, e0.y, 0.f, cap.radius, 0.f});
    out.push_back({PlaneShape::Kind::Circle, e1.x, e1.y, 0.f, cap.radius, 0.f});
}

float CapsuleCollider::HalfHeight(const glm::vec3& scale) const {
    const CapsuleSize cap = MeasureCapsule(direction, radius, height, scale);
    // Upright, the full half length counts; lying down, only the radius rises above the centre.
    return cap.axis == 1 ? cap.inner + cap.radius : cap.radius;
}

}  // namespace engine
