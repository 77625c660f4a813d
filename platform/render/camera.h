#pragma once
// A perspective camera. The renderer draws the scene from the first active, enabled camera.
//
// The view follows the engine's left-handed convention: looking along the object's +Z with +Y
// up, world +X appears to the right.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace engine {

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 300.f;
    glm::vec4 backgroundColor{0.1f, 0.12f, 0.16f, 1.f};

    // When set, the renderer moves the camera back along its forward direction, before every
    // frame, until this world box fills the view with `frameMargin` (a fraction of the view)
    // to spare; so a portrait phone and a landscape window both see the whole box.
    bool frameBounds = false;
    glm::vec3 boundsMin{0.f}, boundsMax{0.f};
    float frameMargin = 0.04f;
    // Share of the view on each side kept clear of the framed box (for the HUD), on top of
    // frameMargin: x left, y bottom, z right, w top.
    glm::vec4 frameInsets{0.f};
    // Moves the eye along the view's right and up by this many world units without moving the
    // camera's transform: a screen shake.
    glm::vec2 shake{0.f};

    // The first active and enabled camera, or nullptr.
    static Camera* main();

    glm::mat4 viewMatrix() const;
    // Where the eye is this frame: the transform's position plus the shake.
    glm::vec3 viewPosition() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // Applies frameBounds for a view of this width/height.
    void ApplyFraming(float aspect);
};

// Where a camera looking along `forward` (unit length) must stand so that the whole box
// [boxMin, boxMax] is inside its view, aimed at the box's centre, with `margin` of the view
// (0..0.5) kept free on the tightest side.
// `insets` (left, bottom, right, top shares of the view) are kept clear as well.
glm::vec3 FramingPosition(const glm::vec3& boxMin, const glm::vec3& boxMax,
                          const glm::vec3& forward, const glm::vec3& up, float verticalFovDegrees,
                          float aspect, float margin, const glm::vec4& insets = glm::vec4(0.f));

}  // namespace engine
