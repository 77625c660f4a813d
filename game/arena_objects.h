#pragma once
// Small builders shared by the arena's scene, its characters and its templates.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/physic_material.h"
#include "platform/render/mesh_renderer.h"

namespace arena {

// Bounces without losing speed or picking up spin: walls, hurdles and bullets.
std::shared_ptr<engine::PhysicMaterial> Bouncy();

inline glm::vec4 Rgba(const glm::vec3& c, float a = 1) {
    return {c, a};
}

engine::GameObject* MakeObject(const std::string& name, engine::Transform* parent,
                               const glm::vec3& local = glm::vec3(0.f));

void Look(engine::GameObject* o, engine::PrimitiveMesh mesh, const glm::vec3& size,
          const glm::vec4& color, const glm::vec3& offset = glm::vec3(0.f));

// A floor of square tiles in two shades, centred on the object: `across` by `along` units.
std::shared_ptr<const engine::MeshModel> TiledFloor(float across, float along, float tile,
                                                    const glm::vec3& colour);

// A rigid body that the physics moves but gravity leaves alone.
void AddBody(engine::GameObject* o, float mass);

}  // namespace arena
