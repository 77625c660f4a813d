#pragma once
// What an object looks like: a primitive mesh, its size and a lit colour. Data only; the window
// build draws it.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace engine {

enum class PrimitiveMesh { Box, Capsule, Sphere, Cylinder, Plane };

class MeshRenderer : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::vec3 size{1.f};       // local extents of the primitive, before the transform's scale
    glm::vec3 offset{0.f};     // local centre of the primitive
    glm::vec4 color{1.f};
    float emission = 0;        // 0 lit normally; 1 drawn at full colour whatever the light
};

}  // namespace engine
