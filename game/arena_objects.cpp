/*
 * Makes the building blocks the arena is put together from: a frictionless bounce material, placed
 * objects, coloured primitives, a chequered floor and gravity-free bodies. The helpers that take
 * an object only add a component to it, so a caller creates the object first and dresses it
 * afterwards.
 */
#include "game/arena_objects.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

using namespace engine;

namespace arena {

std::shared_ptr<PhysicMaterial> Bouncy() {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = "Bouncy";
    m->bounciness = 1;
    m->friction = 0;
    m->bounceThreshold = 0;
    // Maximum and Minimum let this material win the pairing: bounciness 1 and friction 0 hold
    // whatever the other collider brings.
    m->bounceCombine = PhysicMaterialCombine::Maximum;
    m->frictionCombine = PhysicMaterialCombine::Minimum;
    return m;
}

GameObject* MakeObject(const std::string& name, Transform* parent, const glm::vec3& local) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o;
}

void Look(GameObject* o, PrimitiveMesh mesh, const glm::vec3& size, const glm::vec4& color,
          const glm::vec3& offset) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = color;
    r->offset = offset;
}

std::shared_ptr<const MeshModel> TiledFloor(float across, float along, float tile,
                                            const glm::vec3& colour) {
    auto model = std::make_shared<MeshModel>();
    // A floor 5 across with tiles of 2 gets ceil(2.5) = 3 columns; the last starts at x0 = 1.5 and
    // is cut to w = 1. The max keeps at least one tile.
    const int columns = std::max(1, static_cast<int>(std::ceil(across / tile)));
    const int rows = std::max(1, static_cast<int>(std::ceil(along / tile)));
    // Tiles at the edge are cut to the floor's size.
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const float x0 = -across / 2 + static_cast<float>(i) * tile;
            const float z0 = -along / 2 + static_cast<float>(j) * tile;
            const float w = std::min(tile, across / 2 - x0), d = std::min(tile, along / 2 - z0);
            MeshPart p;
            p.mesh = PrimitiveMesh::Plane;
            p.size = {w, 0, d};
            p.offset = {x0 + w / 2, 0, z0 + d / 2};
            p.color = Rgba(colour * ((i + j) % 2 ? 1.07f : 0.95f));
            model->parts.push_back(p);
        }
    return model;
}

void AddBody(GameObject* o, float mass) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
}

}  // namespace arena
