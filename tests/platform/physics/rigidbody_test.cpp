// Bodies and their transforms: write-back, teleports, pooling under a parent, mass, kinematic
// moves and constraints.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Sets bodies moving by velocity, MovePosition or a transform change, runs a counted number of
// 0.02 s steps and compares the transforms with speed times time. Bodies and transforms are
// checked in both directions: physics motion must reach the transform, and transform or hierarchy
// changes must reach the body. Components are also added, removed, deactivated and reactivated
// between steps. Tests that run several cases at one spot destroy their bodies and step before the
// next case.
class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, PooledBulletUnderItsMuzzleFiresFromWhereverTheMuzzleIs) {
    // As the shooters hold it: character > muzzle > bullet, reset by local position.
    auto* character = GameObject::Create("Character");
    auto* muzzle = GameObject::Create("Muzzle", character->transform());
    muzzle->transform()->SetLocalPosition({0.f, 1.f, 0.8f});
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    // Passing false keeps the local pose, so the bullet's zero position now means the muzzle's own
    // place.
    rb->transform()->SetParent(muzzle->transform(), false);
    rb->gameObject()->SetActive(false);

    for (float yaw : {0.f, 90.f, -35.f}) {
        SCOPED_TRACE(yaw);
        character->transform()->SetPosition({yaw / 10.f, 0.f, 2.f});
        character->transform()->SetEulerAngles({0.f, yaw, 0.f});
        // The character moves and a step runs while the bullet is inactive, so on activation the
        // body has to take its pose from the hierarchy and not from where it last flew.
        StepFixed();
        const glm::vec3 start = muzzle->transform()->position();
        const glm::vec3 forward = rb->transform()->forward();
        rb->gameObject()->SetActive(true);
        rb->SetVelocity(forward * 150.f);
        StepFixed(10);
        // Ten steps are 0.2 s, so the bullet flies 150 x 0.2 = 30 units. Its parent is turned and
        // offset, yet the world position must come out right.
        const glm::vec3 expected = start + forward * 150.f * 0.2f;
        const glm::vec3 p = rb->transform()->position();
        EXPECT_NEAR(p.x, expected.x, 1e-3f);
        EXPECT_NEAR(p.z, expected.z, 1e-3f);
        EXPECT_NEAR(p.y, 1.f, 1e-5f);
        // Back to the pool.
        rb->SetVelocity({0.f, 0.f, 0.f});
        // The flight left a local offset of 30 units; clearing it puts the bullet back on the
        // muzzle for the next yaw.
        rb->transform()->SetLocalPosition({0.f, 0.f, 0.f});
        rb->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        rb->gameObject()->SetActive(false);
    }
}

TEST_F(RigidbodyTest, ElasticHeadOnCollisionSharesMomentumByMass) {
    struct Case {
        float m1, m2, u;
    };
    // The fast cases throw the hit ball faster than the fastest body was before the step; the
    // gaps put the impact early and late in a step.
    for (Case c :
         {Case{1.f, 1.f, 10.f}, Case{1.f, 3.f, 10.f}, Case{3.f, 1.f, 10.f}, Case{0.2f, 5.f, 10.f},
          Case{1.f, 1.f, 150.f}, Case{5.f, 1.f, 150.f}, Case{20.f, 1.f, 110.f}})
        for (float gap : {0.3f, 1.1f, 2.f}) {
            SCOPED_TRACE(testing::Message()
                         << c.m1 << " on " << c.m2 << " at " << c.u << ", gap " << gap);
            Rigidbody* a = Bullet({0.f, 0.f, 0.f}, {c.u, 0.f, 0.f}, 0.5f);
            // Both radii are 0.5, so centres 1 + gap apart leave exactly the gap between the
            // surfaces.
            Rigidbody* b = Bullet({1.f + gap, 0.f, 0.f}, {0.f, 0.f, 0.f}, 0.5f);
            a->mass = c.m1;
            b->mass = c.m2;
            // For a gap of 0.3 at speed 10 the impact comes after 1.5 steps: rounded up to 2, plus
            // 2 more, makes 4 steps.
            StepFixed(static_cast<int>(std::ceil(gap / c.u / 0.02f)) + 2);  // just past the impact
            const float u = c.u;
            // These follow from keeping both momentum and kinetic energy. With masses 1 and 3 at
            // speed 10, the first ball returns at -5 and the second leaves at 5. With 5 on 1 at
            // 150, the second leaves at 250. The tolerance grows with the speed.
            EXPECT_NEAR(a->velocity().x, (c.m1 - c.m2) / (c.m1 + c.m2) * u, u * 1e-4f);
            EXPECT_NEAR(b->velocity().x, 2.f * c.m1 / (c.m1 + c.m2) * u, u * 1e-4f);
            EXPECT_NEAR(a->velocity().z, 0.f, 1e-5f);
            Destroy(a->gameObject());
            Destroy(b->gameObject());
            Step();
        }
}

TEST_F(RigidbodyTest, KinematicBodyMovesOnlyAsToldAndPushesDynamicOnes) {
    auto* pusher = GameObject::Create("Pusher");
    pusher->AddComponent<BoxCollider>();
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    kinematic->SetVelocity({50.f, 0.f, 0.f});  // ignored for a kinematic body
    Rigidbody* ball = Bullet({3.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 0.5f);
    StepFixed(5);
    EXPECT_EQ(pusher->transform()->position().x, 0.f);

    // Each step moves the box 0.4, so its front, half a unit ahead of its centre, reaches the
    // ball's near side at x = 2.5 when i is 5. The remaining moves must push the ball along.
    for (int i = 1; i <= 10; ++i) {
        kinematic->MovePosition({0.4f * i, 0.f, 0.f});
        StepFixed();
        EXPECT_NEAR(pusher->transform()->position().x, 0.4f * i, 1e-5f);
    }
    // Swept to x = 4, through where the ball was: the ball was pushed ahead, not passed.
    EXPECT_GT(ball->transform()->position().x, 4.5f);
    EXPECT_GT(ball->velocity().x, 0.f);

    // A transform move is a teleport: the body follows, the ball is not swept.
    pusher->transform()->SetPosition({0.f, 0.f, 10.f});
    StepFixed();
    EXPECT_EQ(kinematic->position().z, 10.f);
}

// Fifty steps make one second, so in the table velocity reads directly as distance and turn rate
// as degrees. A frozen axis keeps its starting value while the others move on.
TEST_F(RigidbodyTest, ConstraintsAndTurning) {
    struct Case {
        RigidbodyConstraints constraints;
        glm::vec3 velocity;
        float turnRate;  // degrees per second about world up
        glm::vec3 expectedPosition;
        float expectedYaw;  // degrees
    };
    using C = RigidbodyConstraints;
    const Case cases[] = {
        {C::FreezeRotation, {3.f, 0.f, 4.f}, 90.f, {3.f, 0.f, 4.f}, 0.f},
        {C::None, {0.f, 0.f, 0.f}, 90.f, {0.f, 0.f, 0.f}, 90.f},
        {C::None, {0.f, 0.f, 0.f}, -45.f, {0.f, 0.f, 0.f}, 315.f},
        {C::FreezePositionX, {3.f, 0.f, 4.f}, 0.f, {0.f, 0.f, 4.f}, 0.f},
        {C::FreezePositionZ | C::FreezeRotationY, {3.f, 0.f, 4.f}, 30.f, {3.f, 0.f, 0.f}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.constraints) << ", turning " << c.turnRate);
        auto* o = GameObject::Create("Body");
        o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->constraints = c.constraints;
        // With angular drag the turn would slow down and fall short of the full rate times one
        // second.
        rb->angularDrag = 0.f;
        rb->SetVelocity(c.velocity);
        rb->SetAngularVelocity({0.f, glm::radians(c.turnRate), 0.f});
        StepFixed(50);
        const glm::vec3 p = o->transform()->position();
        EXPECT_NEAR(p.x, c.expectedPosition.x, 1e-4f);
        EXPECT_NEAR(p.z, c.expectedPosition.z, 1e-4f);
        const float yaw = o->transform()->eulerAngles().y;
        // Angles wrap, so the difference is folded into -180 to 180: a yaw of 359.99 against an
        // expected 0 counts as 0.01 off.
        EXPECT_NEAR(std::remainder(yaw - c.expectedYaw, 360.f), 0.f, 0.05f) << yaw;
        Destroy(o);
        Step();
    }
}

TEST_F(RigidbodyTest, CollidersFollowTheirBodyAddedOrRemovedAtRunTime) {
    auto* crate = GameObject::Create("Crate");
    crate->SetTag("Bounce");
    crate->transform()->SetPosition({5.f, 0.f, 0.f});
    crate->AddComponent<BoxCollider>();
    StepFixed();
    // Static so far: a ball bounces off it and it stays put.
    Rigidbody* first = Bullet({0.f, 0.f, 0.f}, {20.f, 0.f, 0.f});
    // The ball touches the crate after 5 - 0.5 - 0.25 = 4.25 units, and half a second at speed 20
    // leaves ample time to bounce back.
    StepFixed(25);
    EXPECT_LT(first->velocity().x, 0.f);
    EXPECT_EQ(crate->transform()->position().x, 5.f);
    Destroy(first->gameObject());

    // The collider was there first and has to join the new body: it must move with it and name it
    // in ray hits.
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetVelocity({0.f, 0.f, 3.f});
    StepFixed(50);
    EXPECT_NEAR(crate->transform()->position().z, 3.f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 3.f}, {1.f, 0.f, 0.f}, hit));
    EXPECT_EQ(hit.rigidbody, body);

    Destroy(body);
    // Only the body component was destroyed. Were it still driving the crate, these ten steps
    // would add 0.6 to z.
    StepFixed(10);
    EXPECT_NEAR(crate->transform()->position().z, 3.f, 1e-4f);             // no longer moves
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 3.f}, {1.f, 0.f, 0.f}, hit));  // but is still there
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RigidbodyTest, VelocitySetWhileInactiveAppliesOnActivation) {
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    rb->gameObject()->SetActive(false);
    StepFixed();
    rb->SetVelocity({0.f, 0.f, 120.f});
    // The velocity reads back at once, although the inactive body must not move until it is
    // activated.
    EXPECT_EQ(rb->velocity().z, 120.f);
    StepFixed(5);
    EXPECT_EQ(rb->transform()->position().z, 0.f);
    rb->gameObject()->SetActive(true);
    StepFixed(5);
    // Only the five steps after activation count: 120 x 0.1 = 12. Had the inactive steps counted
    // as well, it would be 24.
    EXPECT_NEAR(rb->transform()->position().z, 12.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 120.f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
