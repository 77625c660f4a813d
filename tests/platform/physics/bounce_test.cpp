// Speeds and bounces: Box2D's per-step travel limit must never clamp a bullet, a bounce must be
// a clean mirror, and behaviours must see the velocity after it.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class BounceTest : public PhysicsTest {};

TEST_F(BounceTest, FreeFlightKeepsItsSpeedAndCoversItsDistance) {
    // 100 units/s is Box2D's limit at 0.02 s per step; the bullets start at 120 and speed up.
    for (float speed : {50.f, 100.f, 120.f, 150.f, 400.f, 1500.f}) {
        SCOPED_TRACE(speed);
        const glm::vec3 dir = glm::normalize(glm::vec3(3.f, 0.f, 4.f));
        Rigidbody* rb = Bullet({1.f, 0.5f, -2.f}, dir * speed);
        StepFixed(50);  // one second
        EXPECT_NEAR(Speed(rb->velocity()), speed, speed * 1e-5f);
        const glm::vec3 expected = glm::vec3(1.f, 0.5f, -2.f) + dir * speed;
        const glm::vec3 p = rb->transform()->position();
        EXPECT_NEAR(p.x, expected.x, speed * 1e-4f);
        EXPECT_NEAR(p.z, expected.z, speed * 1e-4f);
        EXPECT_EQ(p.y, 0.5f);  // heights are left alone
        Destroy(rb->gameObject());
    }
}

TEST_F(BounceTest, WallMirrorsTheNormalComponentAndKeepsTheSpeed) {
    // Face of the wall at x = 9.5; the ball's radius is 0.25.
    GameObject* wall = Wall("Wall", {10.f, 0.f, 0.f}, {1.f, 0.f, 400.f});
    struct Case {
        float speed, degrees;
    };
    for (Case c : {Case{20.f, 0.f}, Case{150.f, 0.f}, Case{150.f, 30.f}, Case{300.f, 60.f},
                   Case{121.f, -45.f}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " at " << c.degrees << " degrees");
        Rec(wall).events.clear();
        const float a = glm::radians(c.degrees);
        const glm::vec3 v = c.speed * glm::vec3(std::cos(a), 0.f, std::sin(a));
        Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, v);
        // Fly for T seconds: there and back, partly.
        const int steps = static_cast<int>(std::ceil(1.5f * 9.25f / v.x / 0.02f));
        StepFixed(steps);
        const float T = steps * 0.02f;

        const glm::vec3 after = rb->velocity();
        EXPECT_NEAR(after.x, -v.x, c.speed * 1e-5f);
        EXPECT_NEAR(after.z, v.z, c.speed * 1e-5f);
        // The path is the mirror image of the straight one.
        const glm::vec3 p = rb->transform()->position();
        EXPECT_NEAR(p.x, 2.f * 9.25f - v.x * T, 0.05f);
        EXPECT_NEAR(p.z, v.z * T, 1e-3f * c.speed);
        ASSERT_EQ(Rec(rb).events.size(), 1u);
        EXPECT_EQ(Rec(rb).events[0].other, "Wall");
        ASSERT_EQ(Rec(wall).events.size(), 1u);
        EXPECT_EQ(Rec(wall).events[0].other, "Bullet");
        Destroy(rb->gameObject());
    }
}

TEST_F(BounceTest, CollisionCarriesPostBounceVelocityAndContactFromBothSides) {
    GameObject* wall = Wall("Wall", {10.f, 0.f, 0.f}, {1.f, 0.f, 40.f});
    const glm::vec3 v(150.f * 0.8f, 0.f, 150.f * 0.6f);
    Rigidbody* rb = Bullet({0.f, 1.5f, 0.f}, v);
    StepFixed(10);

    ASSERT_EQ(Rec(rb).events.size(), 1u);
    const Event& hit = Rec(rb).events[0];
    EXPECT_EQ(hit.kind, "collision");
    // The behaviour reads the velocity after the bounce, not before.
    EXPECT_NEAR(hit.ownVelocity.x, -v.x, 1e-3f);
    EXPECT_NEAR(hit.ownVelocity.z, v.z, 1e-3f);
    const Collision& c = hit.collision;
    EXPECT_EQ(c.gameObject, wall);
    EXPECT_EQ(c.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(c.transform, wall->transform());
    EXPECT_EQ(c.rigidbody, nullptr);
    // The static wall's velocity relative to the incoming bullet.
    EXPECT_NEAR(c.relativeVelocity.x, -v.x, 1e-3f);
    EXPECT_NEAR(c.relativeVelocity.z, -v.z, 1e-3f);
    ASSERT_GE(c.contactCount(), 1);
    const ContactPoint& p = c.GetContact(0);
    EXPECT_NEAR(p.normal.x, -1.f, 1e-5f);  // out of the wall, towards the bullet
    EXPECT_NEAR(p.normal.z, 0.f, 1e-5f);
    EXPECT_NEAR(p.point.x, 9.5f, 0.03f);
    EXPECT_EQ(p.point.y, 1.5f);
    EXPECT_EQ(p.thisCollider, rb->GetComponent<SphereCollider>());
    EXPECT_EQ(p.otherCollider, wall->GetComponent<BoxCollider>());

    ASSERT_EQ(Rec(wall).events.size(), 1u);
    const Collision& w = Rec(wall).events[0].collision;
    EXPECT_EQ(w.gameObject, rb->gameObject());
    EXPECT_EQ(w.rigidbody, rb);
    EXPECT_NEAR(w.relativeVelocity.x, v.x, 1e-3f);
    ASSERT_GE(w.contactCount(), 1);
    EXPECT_NEAR(w.GetContact(0).normal.x, 1.f, 1e-5f);
}

TEST_F(BounceTest, OwnMaterialChangesOnlyItsColliderAndTakesEffectAtOnce) {
    // Two bullets sharing one material; one of them is given a dead copy of its own.
    Wall("Wall", {10.f, 0.f, 0.f}, {1.f, 0.f, 400.f});
    Rigidbody* lively = Bullet({0.f, 0.f, 0.f}, {40.f, 0.f, 0.f});
    Rigidbody* dull = Bullet({0.f, 0.f, 5.f}, {40.f, 0.f, 0.f});
    auto* dullSphere = dull->GetComponent<SphereCollider>();
    dullSphere->sharedMaterial = lively->GetComponent<SphereCollider>()->sharedMaterial;
    PhysicMaterial& own = dullSphere->material();
    own.bounciness = 0.f;
    own.bounceCombine = PhysicMaterialCombine::Minimum;
    EXPECT_NE(dullSphere->sharedMaterial, lively->GetComponent<SphereCollider>()->sharedMaterial);
    EXPECT_EQ(&dullSphere->material(), &own);  // the copy is made once
    StepFixed(25);
    EXPECT_NEAR(lively->velocity().x, -40.f, 1e-3f);
    EXPECT_NEAR(dull->velocity().x, 0.f, 1e-3f);
}

TEST_F(BounceTest, SpeedRaisedAtEveryBounceIsKeptExactly) {
    // A corridor: the bullet speeds up 1 % per bounce, far beyond Box2D's per-step limit.
    Wall("Left", {-10.f, 0.f, 0.f}, {1.f, 0.f, 4000.f});
    Wall("Right", {10.f, 0.f, 0.f}, {1.f, 0.f, 4000.f});
    const glm::vec3 v0(120.f, 0.f, 5.f);
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, v0);
    Rec(rb).speedUpOnBounce = 1.01f;
    while (Rec(rb).events.size() < 60 && Time::frameCount() < 2000) StepFixed();

    const auto& events = Rec(rb).events;
    ASSERT_EQ(events.size(), 60u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].other, i % 2 == 0 ? "Right" : "Left") << i;
        // At each bounce the speed is the raised speed of the bounce before.
        EXPECT_NEAR(Speed(events[i].ownVelocity), Speed(v0) * std::pow(1.01f, float(i)),
                    Speed(v0) * 1e-4f)
            << i;
    }
    const float expected = Speed(v0) * std::pow(1.01f, 60.f);  // about 218
    EXPECT_NEAR(Speed(rb->velocity()), expected, expected * 1e-4f);
    // The speed-up scales both components; the direction along the corridor is kept.
    EXPECT_NEAR(std::abs(rb->velocity().x) / rb->velocity().z, v0.x / v0.z, 1e-3f);
}

}  // namespace
}  // namespace physics_test
