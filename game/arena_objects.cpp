#include "game/arena_objects.h"

#include "platform/physics/physics.h"

using namespace engine;

namespace arena {

std::shared_ptr<PhysicMaterial> Bouncy() {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = "Bouncy";
    m->bounciness = 1;
    m->friction = 0;
    m->bounceThreshold = 0;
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

void AddBody(GameObject* o, float mass) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
}

}  // namespace arena
