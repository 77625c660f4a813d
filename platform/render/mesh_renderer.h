#pragma once
// What an object looks like: a primitive mesh, its size and a lit colour. Data only; the window
// build draws it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/render/drawn_component.h"

namespace engine {

// Cone (apex up), LowSphere and Ring are faceted: every face is lit flat, for a low-poly look.
// A Ring is a flat band in the XZ plane, its hole half its width across.
enum class PrimitiveMesh { Box, Capsule, Sphere, Cylinder, Plane, Cone, LowSphere, Ring };

// One primitive of a model, placed in the object's local space: scaled to `size`, turned by
// `rotation` about its own centre, then moved to `offset`.
struct MeshPart {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::vec3 size{1.f};
    glm::vec3 offset{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec4 color{1.f};
    float emission = 0;
};

// A figure made of several primitives, shared by every renderer that shows it.
struct MeshModel {
    std::vector<MeshPart> parts;
    // Across the soft shadow drawn on the ground under the object; 0 casts none.
    float shadowSize = 0;
};

class MeshRenderer : public DrawnComponent {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::vec3 size{1.f};    // local extents of the primitive, before the transform's scale
    glm::vec3 offset{0.f};  // local centre of the primitive
    glm::vec4 color{1.f};
    float emission = 0;  // 0 lit normally; 1 drawn at full colour whatever the light
    // When set, the model's parts are drawn instead of `mesh`; `color` tints every part (its
    // alpha fades them all) and `emission` is the least any part glows.
    std::shared_ptr<const MeshModel> model;
    float flash = 0;  // 0..1: how far every colour is pushed to white (a hit)
};

}  // namespace engine
