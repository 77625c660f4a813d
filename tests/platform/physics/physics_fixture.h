#pragma once
// Small arenas for the physics tests: walls, bullets and a behaviour that records what the
// physics tells it. Steps are 0.02 s, one fixed step per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace physics_test {

using namespace engine;

// What one OnCollisionEnter / OnTriggerEnter saw.
struct Event {
    std::string kind;   // "collision" or "trigger"
    std::string other;  // the other object's name
    glm::vec3 ownVelocity{0.f};
    Collision collision;
};

class Recorder : public Behaviour {
  public:
    std::vector<Event> events;
    // Multiplies the own velocity by this on every contact with a "Bounce" object, as bullets do.
    float speedUpOnBounce = 1.f;

    void OnCollisionEnter(const Collision& c) override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        if (!rb) rb = gameObject()->GetComponentInParent<Rigidbody>();
        events.push_back(
            {"collision", c.gameObject->name(), rb ? rb->velocity() : glm::vec3(0.f), c});
        if (rb && c.gameObject->CompareTag("Bounce") && speedUpOnBounce != 1.f)
            rb->SetVelocity(rb->velocity() * speedUpOnBounce);
    }
    void OnTriggerEnter(Collider* other) override {
        events.push_back({"trigger", other->gameObject()->name(), {}, {}});
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events) n += e.kind == kind;
        return n;
    }
};

inline std::shared_ptr<PhysicMaterial> BouncyMaterial() {
    auto m = std::make_shared<PhysicMaterial>();
    m->bounciness = 1.f;
    m->friction = 0.f;
    m->bounceCombine = PhysicMaterialCombine::Maximum;
    m->frictionCombine = PhysicMaterialCombine::Minimum;
    m->bounceThreshold = 0.f;
    return m;
}

class PhysicsTest : public testing_support::EngineTest {
  protected:
    static constexpr double kFixed = 0.02;
    void StepFixed(int steps = 1) { Step(steps, kFixed); }

    // A static box: centre and size in the plane (x, z), 2 units tall.
    GameObject* Wall(const std::string& name, glm::vec3 center, glm::vec3 size,
                     const std::string& tag = "Bounce") {
        auto* o = GameObject::Create(name);
        o->SetTag(tag);
        o->transform()->SetPosition(center);
        o->AddComponent<BoxCollider>()->size = {size.x, 2.f, size.z};
        o->AddComponent<Recorder>();
        return o;
    }

    // A perfectly bouncing ball with a continuous body.
    Rigidbody* Bullet(glm::vec3 at, glm::vec3 velocity, float radius = 0.25f) {
        auto* o = GameObject::Create("Bullet");
        o->transform()->SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = radius;
        c->sharedMaterial = BouncyMaterial();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        rb->SetVelocity(velocity);
        o->AddComponent<Recorder>();
        return rb;
    }

    static Recorder& Rec(GameObject* o) { return *o->GetComponent<Recorder>(); }
    static Recorder& Rec(Component* c) { return *c->GetComponent<Recorder>(); }
};

inline float Speed(const glm::vec3& v) {
    return glm::length(glm::vec2(v.x, v.z));
}

}  // namespace physics_test
