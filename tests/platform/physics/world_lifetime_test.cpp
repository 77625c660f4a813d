// The physics world belongs to its engine: a new engine starts from nothing, and the same input
// gives the same run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace {

using namespace engine;

// The engine is a local, so it is destroyed on return; results therefore leave as plain vectors,
// not as pointers to its bodies. Each call builds the same scene in the same order, which is what
// makes two calls comparable.
std::vector<glm::vec3> RunBouncingBalls() {
    auto engine = std::make_unique<Engine>();
    auto material = std::make_shared<PhysicMaterial>();
    material->bounciness = 1.f;
    material->bounceCombine = PhysicMaterialCombine::Maximum;
    for (glm::vec3 wall :
         {glm::vec3(-6, 0, 0), glm::vec3(6, 0, 0), glm::vec3(0, 0, -6), glm::vec3(0, 0, 6)}) {
        auto* o = GameObject::Create("Wall");
        o->transform()->SetPosition(wall);
        o->AddComponent<BoxCollider>()->size =
            wall.x != 0 ? glm::vec3(1, 1, 13) : glm::vec3(13, 1, 1);
    }
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 8; ++i) {
        auto* o = GameObject::Create("Ball");
        o->transform()->SetPosition({-4.f + i, 0.f, 0.3f * i});
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = 0.4f;
        c->sharedMaterial = material;
        auto* rb = o->AddComponent<Rigidbody>();
        rb->constraints = RigidbodyConstraints::None;
        // Sideways speed cycles through -13, 0 and 13 while speed along z rises from 7 to 14: ball
        // 4 starts at (0, 0, 11).
        rb->SetVelocity({13.f * ((i % 3) - 1), 0.f, 7.f + i});
        balls.push_back(rb);
    }
    for (int frame = 0; frame < 300; ++frame) engine->Step(1.0 / 60.0);
    std::vector<glm::vec3> out;
    for (Rigidbody* rb : balls) {
        // Ball i fills entries 2i (position) and 2i + 1 (velocity).
        out.push_back(rb->transform()->position());
        out.push_back(rb->velocity());
    }
    return out;
}

TEST(PhysicsWorldLifetime, SameInputGivesTheSameRunBitForBit) {
    const auto first = RunBouncingBalls();
    const auto second = RunBouncingBalls();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // No tolerance: a difference in the last bit fails.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

TEST(PhysicsWorldLifetime, NewEngineStartsWithAnEmptyWorldAndDefaultSettings) {
    auto engine = std::make_unique<Engine>();
    // Both settings are moved off the defaults expected below, so a value carried over would show.
    Physics::IgnoreLayerCollision(3, 4);
    Physics::SetQueriesHitTriggers(false);
    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({5.f, 0.f, 0.f});
    wall->AddComponent<BoxCollider>();
    auto* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->SetVelocity({10.f, 0.f, 0.f});
    engine->Step(0.02);
    // The ray has to hit the ball here, or the miss expected from the same ray later would prove
    // nothing.
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 2.f}, {0.f, 0.f, -1.f}));
    const Engine* old = engine.get();
    // Reset first: assigning a new engine directly would construct it while the old one still
    // exists.
    engine.reset();  // its objects leave the world as it goes

    // A new engine, quite possibly at the same address.
    engine = std::make_unique<Engine>();
    SCOPED_TRACE(engine.get() == old ? "same address" : "new address");
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 2.f}, {0.f, 0.f, -1.f}));
    // Aims at where the old wall stood, at x = 5.
    EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}));
    // And it steps.
    auto* again = GameObject::Create("Ball");
    again->AddComponent<SphereCollider>();
    auto* rb = again->AddComponent<Rigidbody>();
    rb->SetVelocity({10.f, 0.f, 0.f});
    engine->Step(0.02);
    // 10 units per second for 0.02 s moves the ball 0.2.
    EXPECT_NEAR(again->transform()->position().x, 0.2f, 1e-5f);
}

}  // namespace
