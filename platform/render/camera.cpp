#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform* t = transform();
    const glm::vec3 eye = viewPosition();
    return glm::lookAtLH(eye, eye + t->forward(), t->up());
}

glm::vec3 Camera::viewPosition() const {
    const Transform* t = transform();
    return t->position() + t->right() * shake.x + t->up() * shake.y;
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClipPlane,
                                 farClipPlane);
}

void Camera::ApplyFraming(float aspect) {
    if (!frameBounds) return;
    Transform* t = transform();
    t->SetPosition(FramingPosition(boundsMin, boundsMax, t->forward(), t->up(), fieldOfView, aspect,
                                   frameMargin, frameInsets));
}

glm::vec3 FramingPosition(const glm::vec3& boxMin, const glm::vec3& boxMax,
                          const glm::vec3& forward, const glm::vec3& up, float verticalFovDegrees,
                          float aspect, float margin, const glm::vec4& insets) {
    const glm::vec3 f = glm::normalize(forward);
    const glm::vec3 right = glm::normalize(glm::cross(up, f));  // left-handed: up × forward
    const glm::vec3 u = glm::cross(f, right);
    const float keep = 1.f - 2.f * std::clamp(margin, 0.f, 0.45f);
    const float tanV = std::tan(glm::radians(verticalFovDegrees) / 2) * keep;
    const float tanH =
        std::tan(glm::radians(verticalFovDegrees) / 2) * std::max(aspect, 1e-4f) * keep;
    const glm::vec3 centre = (boxMin + boxMax) * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                          (i & 4) ? boxMax.z : boxMin.z);
        const glm::vec3 d = p - centre;
        corners[i] = {glm::dot(d, right), glm::dot(d, u), glm::dot(d, f)};
    }
    // Seen from distance d behind a point shifted by o across the view, a corner (x, y, z) is in
    // view when lo (d + z) tanH <= x - o.x <= hi (d + z) tanH (and likewise for y), where lo and
    // hi bound the part of the view left free by the insets (-1 and 1 without). The distance
    // needed is convex in each shift and the two shifts do not interact, so each is found by a
    // ternary search: a tilted view then aims off-centre so the near end does not waste the
    // screen.
    float lo[2], hi[2];
    for (int axis = 0; axis < 2; ++axis) {
        const float low = std::clamp(insets[axis], 0.f, 0.45f);
        const float high = std::clamp(insets[axis + 2], 0.f, 0.45f);
        lo[axis] = -(1.f - 2.f * low);
        hi[axis] = 1.f - 2.f * high;
    }
    auto needed = [&](int axis, float o) {
        const float tan = axis == 0 ? tanH : tanV;
        float d = 0;
        for (const glm::vec3& c : corners) {
            const float v = c[axis] - o;
            d = std::max(d, (v >= 0 ? v / (hi[axis] * tan) : v / (lo[axis] * tan)) - c.z);
        }
        return d;
    };
    glm::vec2 shift(0.f);
    float distance = 0;
    const float reach = glm::length(boxMax - boxMin);
    for (int axis = 0; axis < 2; ++axis) {
        float lo = -reach, hi = reach;
        for (int step = 0; step < 80; ++step) {
            const float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (needed(axis, a) <= needed(axis, b))
                hi = b;
            else
                lo = a;
        }
        shift[axis] = (lo + hi) / 2;
        distance = std::max(distance, needed(axis, shift[axis]));
    }
    return centre + right * shift.x + u * shift.y - f * distance;
}

}  // namespace engine
