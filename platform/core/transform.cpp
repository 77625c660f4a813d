/*
 * Derives world placement from local values by walking up the parent chain on each call; nothing
 * is cached, so a change to an ancestor shows at the next read. The world setters convert into the
 * parent's space and store only local values. SetParent() keeps parent_ and children_ in step.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/game_object.h"

namespace engine {

glm::quat Transform::Euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. ToEuler() is derived from this order, so the two must
    // change together.
    return qy * qx * qz;
}

namespace {

// Inverse of Euler(): angles in [0, 360).
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] is row 1, column 2 in glm's column-major storage.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    // asin gives only -90 to 90 degrees, so other pitches return as an equal rotation: Euler(100,
    // 0, 0) reads back as about (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90, Y and Z turn about the same axis. The whole turn goes to Y:
        // (90, 30, 10) reads back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        // Rounding noise such as -0.00001 becomes 360 after the addition; it snaps to 0.
        if (deg >= 360.f - 1e-4f) deg = 0;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale acts first, then rotation, then translation; the parent's matrix is applied after all
    // three.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    // The parent's scale counts too: local (3, 0, 0) under an unrotated root at (1, 0, 0) with
    // scale 2 is at (7, 0, 0).
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    // The inverse cancels the parent's rotation when rotation() multiplies it back in.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Euler(d));
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = Euler(d);
}

glm::vec3 Transform::lossyScale() const {
    // Multiplied per axis, without regard to rotations between the levels.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at this position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // With the default worldUp, looking straight up or down leaves no sideways axis to derive; +Z
    // stands in as up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH points +Z at dir, matching forward().
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Rotate(const glm::vec3& d) {
    // Multiplying on the right turns about the object's own axes; normalizing keeps repeated turns
    // from drifting off unit length.
    localRotation_ = glm::normalize(localRotation_ * Euler(d));
}
void Transform::Translate(const glm::vec3& delta) {
    SetPosition(position() + delta);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Inverts the whole chain, so every scale component along it must be nonzero.
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before the link changes, because world values are derived through parent_.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // A child belongs to its parent's scene.
        std::vector<Transform*> stack{this};
        const int scene = parent_->gameObject()->sceneHandle_;
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->sceneHandle_ = scene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // Divides out the new parent's scale: world 6 under parent 2 gives local 3. A zero parent
        // component keeps the world value instead of dividing by zero.
        localScale_ = glm::vec3(ps.x ? worldScale.x / ps.x : worldScale.x,
                                ps.y ? worldScale.y / ps.y : worldScale.y,
                                ps.z ? worldScale.z / ps.z : worldScale.z);
    }
    gameObject()->RefreshActive();
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (!c->IsDestroyed() && c->gameObject()->name() == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; a null other gives false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
