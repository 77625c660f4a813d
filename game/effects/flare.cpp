/*
 * SpawnFlare creates an object with a glowing sphere and a Flare, whose Update resizes and fades
 * it until its time is up and it destroys the object.
 */
#include "game/effects/flare.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace engine;

void Flare::Update() {
    auto* r = GetComponent<MeshRenderer>();
    if (!r) return;
    // The lower bound avoids dividing by zero when `seconds` is 0.
    const float t = std::clamp(age_ / std::max(seconds, 1e-3f), 0.f, 1.f);
    r->size = glm::vec3(fromSize + (toSize - fromSize) * t);
    r->color = {glm::vec3(color), color.a * (1.f - t) * (1.f - t)};
    if (age_ >= seconds) Destroy(gameObject());
    // Advanced last, so the first update shows the starting size and full alpha.
    age_ += Time::deltaTime();
}

Flare* SpawnFlare(const glm::vec3& at, const glm::vec4& color, float fromSize, float toSize,
                  float seconds) {
    GameObject* o = GameObject::Create("Flare");
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Sphere;
    r->emission = 1;
    r->color = color;
    r->size = glm::vec3(fromSize);
    auto* f = o->AddComponent<Flare>();
    f->seconds = seconds;
    f->fromSize = fromSize;
    f->toSize = toSize;
    f->color = color;
    return f;
}
