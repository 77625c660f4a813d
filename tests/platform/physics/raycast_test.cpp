// Ray casts: the nearest hit on the masked layers, with the right point and normal for every
// shape, placement and scale, as the bounce preview needs them.
#include <cmath>
#include <functional>
#include <optional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Builds small arenas, casts one ray at a time and compares collider, distance, point and normal
// with values worked out by hand or, for turned boxes, with the box's own surface. Walls and
// bullets come from the fixture; other shapes are made by a lambda in a table row, and each such
// object is destroyed before the next row builds in the same place. Most casts follow directly on
// a transform change with no step between, so they depend on queries seeing fresh transforms. Two
// tests switch global physics settings, and do so only after the checks that rely on the starting
// values.
class RaycastTest : public PhysicsTest {};

// The ray runs along x at z = 1 and y = 0.7, inside the walls' 2 unit height, so the mask, the
// trigger option and the reach alone decide which slab answers.
TEST_F(RaycastTest, NearestHitOnTheMaskedLayers) {
    // Three slabs across the ray's path; faces at x = 4.5, 9.5 and 14.5.
    GameObject* near = Wall("Near", {5.f, 0.f, 0.f}, {1.f, 0.f, 10.f});
    // Near and Far share layer 17 while Mid keeps the layer it was created with, which the 1 << 0
    // row selects. A mask alone can thus skip the middle slab.
    near->SetLayer(17);
    // Near is the only trigger, so ignoring triggers moves the expected hit on to the next slab
    // that the mask lets through.
    near->GetComponent<BoxCollider>()->isTrigger = true;
    Wall("Mid", {10.f, 0.f, 0.f}, {1.f, 0.f, 10.f});
    Wall("Far", {15.f, 0.f, 0.f}, {1.f, 0.f, 10.f})->SetLayer(17);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    using Q = QueryTriggerInteraction;
    // In the fourth row the mask drops Mid and Ignore drops Near, which leaves Far at 15 - 0.5 =
    // 14.5. The last three rows bracket a face with the reach: 4.4 stops short of Near at 4.5,
    // while 9.6 reaches Mid at 9.5 and 9.4 does not.
    const Case cases[] = {
        {Physics::AllLayers, Q::UseGlobal, Physics::Infinity, "Near", 4.5f},
        {Physics::AllLayers, Q::Ignore, Physics::Infinity, "Mid", 9.5f},
        {1 << 17, Q::Collide, Physics::Infinity, "Near", 4.5f},
        {1 << 17, Q::Ignore, Physics::Infinity, "Far", 14.5f},
        {1 << 0, Q::UseGlobal, Physics::Infinity, "Mid", 9.5f},
        {1 << 3, Q::UseGlobal, Physics::Infinity, nullptr, 0.f},
        {Physics::AllLayers, Q::UseGlobal, 4.4f, nullptr, 0.f},
        {Physics::AllLayers, Q::Ignore, 9.6f, "Mid", 9.5f},
        {Physics::AllLayers, Q::Ignore, 9.4f, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", reach " << c.maxDistance);
        RaycastHit hit;
        const bool any = Physics::Raycast({0.f, 0.7f, 1.f}, {1.f, 0.f, 0.f}, hit, c.maxDistance,
                                          c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        // On a miss the hit holds nothing to check.
        if (!any) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        // The direction has no y part, so the height must come back as exactly the ray's own 0.7,
        // not the slab's 0.
        EXPECT_EQ(hit.point.y, 0.7f);
        EXPECT_NEAR(hit.point.z, 1.f, 1e-5f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);
        EXPECT_NEAR(hit.normal.z, 0.f, 1e-5f);
    }
    // The global switch decides for UseGlobal.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    // The first table row found Near under UseGlobal, so the switch starts out on. With it off,
    // this cast passes Near and stops at Mid.
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Mid");
}

// Rows with a distance expect the length to the shape's centre line minus its half extent along
// the ray. Rows without one have their hit point carried back into the box's space and checked
// against its faces.
TEST_F(RaycastTest, HitsEveryShapeWherePlacementAndScalePutIt) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> build;  // on an object at the origin
        glm::vec3 origin, direction;
        std::optional<float> distance;  // expected, or none: check the surface instead
    };
    const glm::vec3 east(1.f, 0.f, 0.f), north(0.f, 0.f, 1.f);
    const Case cases[] = {
        {"sphere scaled 2",
         [](GameObject* o) {
             // The scale applies to the radius: 0.5 x 2 = 1, so the surface is met at 10 - 1 = 9.
             o->transform()->SetLocalScale(glm::vec3(2.f));
             o->AddComponent<SphereCollider>()->radius = 0.5f;
         },
         {-10.f, 0.f, 0.f},
         east,
         9.f},
        {"sphere off its centre",
         [](GameObject* o) {
             // The centre lies 5 units above the ray and a hit is still expected: the cast works
             // in the x, z plane, and only the z offset of 3 has to match the ray.
             o->AddComponent<SphereCollider>()->center = {0.f, 5.f, 3.f};
         },
         {-10.f, 0.f, 3.f},
         east,
         9.5f},
        {"upright capsule",
         [](GameObject* o) { o->AddComponent<CapsuleCollider>()->radius = 0.75f; },
         {0.f, 0.f, -10.f},
         north,
         9.25f},
        {"capsule along x, end on",
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 0;
             // The height includes both round ends, so the tip is at x = -2 and the distance is 10
             // - 2 = 8.
             c->height = 4.f;
         },
         {-10.f, 0.f, 0.f},
         east,
         8.f},
        {"capsule along x, side on",
         [](GameObject* o) {
             // The straight part ends at 2 - 0.5 = 1.5, so a ray at x = 1.2 still meets the flat
             // side, at z = -0.5.
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->height = 4.f;
         },
         {1.2f, 0.f, -10.f},
         north,
         9.5f},
        {"capsule along x, round end",  // end circle at x = 1.5: z = -sqrt(0.25 - 0.09)
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->height = 4.f;
         },
         {1.8f, 0.f, -10.f},
         north,
         9.6f},
        {"capsule along z turned a quarter",
         [](GameObject* o) {
             // The quarter turn carries the capsule's z axis onto the x axis, so the ray meets it
             // end on: 10 - 6 / 2 = 7.
             o->transform()->SetEulerAngles({0.f, 90.f, 0.f});
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 6.f;
         },
         {-10.f, 0.f, 0.f},
         east,
         7.f},
        {"box stretched by scale",
         [](GameObject* o) {
             // Each axis scales by itself: the depth becomes 2 x 0.5 = 1, its near face is at z =
             // -0.5, and the factor 3 on x must not show in the result.
             o->transform()->SetLocalScale({3.f, 1.f, 0.5f});
             o->AddComponent<BoxCollider>()->size = {2.f, 1.f, 2.f};
         },
         {0.f, 0.f, -10.f},
         north,
         9.5f},
        {"box turned 30 degrees, centre ray",
         [](GameObject* o) {
             o->transform()->SetEulerAngles({0.f, 30.f, 0.f});
             o->AddComponent<BoxCollider>()->size = {2.f, 1.f, 2.f};
         },
         {-10.f, 0.f, 0.f},
         east,
         std::nullopt},
        {"box turned 30 degrees, off-centre ray",
         [](GameObject* o) {
             o->transform()->SetEulerAngles({0.f, 30.f, 0.f});
             o->AddComponent<BoxCollider>()->size = {2.f, 1.f, 2.f};
         },
         {-10.f, 0.f, 0.9f},
         east,
         std::nullopt},
        {"box turned -70 degrees, slanted ray",
         [](GameObject* o) {
             // This ray crosses x = 0 at z = -4 + 6 x 0.7 = 0.2, so it enters the box near its
             // middle without running along any world axis.
             o->transform()->SetEulerAngles({0.f, -70.f, 0.f});
             o->AddComponent<BoxCollider>()->size = {3.f, 1.f, 1.f};
         },
         {-6.f, 0.f, -4.f},
         glm::normalize(glm::vec3(1.f, 0.f, 0.7f)),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* o = GameObject::Create("Shape");
        c.build(o);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider->gameObject(), o);
        EXPECT_NEAR(glm::length(hit.point - c.origin), hit.distance, 1e-4f);
        if (c.distance) {
            EXPECT_NEAR(hit.distance, *c.distance, 2e-4f);
        } else {
            // A turned box: the point must lie on a face, in the box's own space, and the normal
            // must be that face's, as the engine turns it.
            const glm::vec3 local = o->transform()->InverseTransformPoint(hit.point);
            // The turned boxes keep scale 1, so half the size is the face's distance from the
            // centre in local space too, for example 1.5 along x for the size of 3.
            const glm::vec3 half = o->GetComponent<BoxCollider>()->size * 0.5f;
            const bool onX = std::abs(std::abs(local.x) - half.x) < 1e-4f;
            const bool onZ = std::abs(std::abs(local.z) - half.z) < 1e-4f;
            ASSERT_TRUE(onX || onZ) << local.x << ", " << local.z;
            // The two flags look at one coordinate each. Without these limits a point on the
            // extended plane of a face, but outside the box, would pass.
            EXPECT_LE(std::abs(local.x), half.x + 1e-4f);
            EXPECT_LE(std::abs(local.z), half.z + 1e-4f);
            // At a corner both flags can hold, and then the x face is taken. The sign of the local
            // coordinate picks the side.
            const glm::vec3 face = onX ? glm::vec3(local.x > 0 ? 1.f : -1.f, 0.f, 0.f)
                                       : glm::vec3(0.f, 0.f, local.z > 0 ? 1.f : -1.f);
            const glm::vec3 expected = o->transform()->TransformDirection(face);
            EXPECT_NEAR(hit.normal.x, expected.x, 1e-4f);
            EXPECT_NEAR(hit.normal.z, expected.z, 1e-4f);
            // The far side of the box would satisfy every surface check above; only a normal that
            // faces the ray proves this is the entry point.
            EXPECT_LT(glm::dot(hit.normal, c.direction), 0.f);
        }
        Destroy(o);
        // The next row builds at the same origin, so the engine gets a frame to drop the old shape
        // before another ray is cast.
        Step();
    }
}

// Bounds are boxes along the world axes, given as centre and half size. They are read right after
// the build, with no step in between.
TEST_F(RaycastTest, BoundsEncloseTheShapeInTheWorld) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> build;  // on an object at (3, 1, 0)
        glm::vec3 center, extents;
    };
    const Case cases[] = {
        {"box turned a quarter",
         [](GameObject* o) {
             // The quarter turn swaps the half sizes on x and z: (1, 0.5, 2) becomes (2, 0.5, 1).
             o->transform()->SetEulerAngles({0.f, 90.f, 0.f});
             o->AddComponent<BoxCollider>()->size = {2.f, 1.f, 4.f};
         },
         {3.f, 1.f, 0.f},
         {2.f, 0.5f, 1.f}},
        {"scaled sphere off its centre",
         [](GameObject* o) {
             // The scale moves the centre as well as growing the radius: (0, 0.5, 1) x 2 added to
             // (3, 1, 0) gives (3, 2, 2).
             o->transform()->SetLocalScale(glm::vec3(2.f));
             auto* s = o->AddComponent<SphereCollider>();
             s->center = {0.f, 0.5f, 1.f};
         },
         {3.f, 2.f, 2.f},
         {1.f, 1.f, 1.f}},
        {"capsule lying along x",
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->height = 4.f;
         },
         {3.f, 1.f, 0.f},
         {2.f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* o = GameObject::Create("Shape");
        o->transform()->SetPosition({3.f, 1.f, 0.f});
        c.build(o);
        const Bounds b = o->GetComponent<Collider>()->bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], c.center[i], 1e-4f) << i;
            EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f) << i;
        }
        Destroy(o);
    }
}

TEST_F(RaycastTest, ColliderOnAChildSitsWhereTheHierarchyPutsIt) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({3.f, 0.f, 2.f});
    parent->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    parent->transform()->SetLocalScale(glm::vec3(2.f));
    // The collider sits on the child but has to report this body, found further up the hierarchy.
    // Being kinematic, it stays where the test put it.
    parent->AddComponent<Rigidbody>()->isKinematic = true;
    auto* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({1.f, 0.f, 0.f});
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    sphere->center = {0.f, 0.f, 0.5f};
    const glm::vec3 centre = child->transform()->TransformPoint(sphere->center);
    // In the parent's space the centre is (1, 0, 0.5), doubled to (2, 0, 1), about 2.24 away. If
    // it were within the sphere's radius, a collider wrongly left at the parent could pass
    // unnoticed.
    ASSERT_GT(glm::length(centre - parent->transform()->position()), 1.f);  // really offset

    for (const glm::vec3& from : {glm::vec3(-10.f, 0.f, 0.f), glm::vec3(8.f, 0.f, -9.f)}) {
        RaycastHit hit;
        // The direction is not normalised, yet the distance is expected in world units.
        ASSERT_TRUE(Physics::Raycast(from, centre - from, hit));
        EXPECT_EQ(hit.collider, sphere);
        EXPECT_EQ(hit.rigidbody, parent->GetComponent<Rigidbody>());
        EXPECT_NEAR(hit.distance, glm::length(centre - from) - 1.f, 1e-3f);  // radius 0.5 x 2
    }
}

// At 45 degrees the ray gains as much z as x: 4.5 to the first inner face, then 9 per crossing.
// The last hit, at z = 31.5, is still on the walls, which end at 50.
TEST_F(RaycastTest, ReflectionChainBouncesBetweenWallsWithoutHittingItsOwnStart) {
    // The preview casts again from each hit point along the mirrored direction.
    Wall("Left", {-5.f, 0.f, 0.f}, {1.f, 0.f, 100.f});
    Wall("Right", {5.f, 0.f, 0.f}, {1.f, 0.f, 100.f});
    Ray ray({0.f, 0.f, 0.f}, {1.f, 0.f, 1.f});
    const char* expected[] = {"Right", "Left", "Right", "Left"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, 100.f, Physics::AllLayers));
        EXPECT_EQ(hit.collider->gameObject()->name(), expected[i]);
        EXPECT_NEAR(std::abs(hit.point.x), 4.5f, 1e-4f);
        EXPECT_NEAR(hit.point.z, 4.5f + 9.f * i, 1e-3f);
        const glm::vec3 d = ray.direction;
        // Mirroring flips the part along the normal, so x changes sign and z stays. The new ray
        // starts exactly on the wall it just hit; if that wall answered again, the expected names
        // would stop alternating.
        ray = Ray(hit.point, d - 2.f * glm::dot(d, hit.normal) * hit.normal);
    }
    // Starting inside a collider does not hit that collider.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Left");
}

TEST_F(RaycastTest, StaticColliderMovedAtRunTimeIsFoundAtItsNewPlace) {
    GameObject* gate = Wall("Gate", {5.f, 0.f, 0.f}, {1.f, 0.f, 2.f});
    // A frame passes first, so the gate is already known at its old place when it is moved.
    Step();
    RaycastHit hit;
    // A miss gives -1, which is near none of the expected distances.
    auto distanceAlong = [&](glm::vec3 from) {
        return Physics::Raycast(from, {1.f, 0.f, 0.f}, hit) ? hit.distance : -1.f;
    };
    ASSERT_NEAR(distanceAlong({0.f, 0.f, 0.f}), 4.5f, 1e-4f);

    gate->transform()->SetPosition({8.f, 0.f, 0.f});
    EXPECT_NEAR(distanceAlong({0.f, 0.f, 0.f}), 7.5f, 1e-4f);
    gate->transform()->SetLocalScale({3.f, 1.f, 1.f});  // animated: grows along x
    EXPECT_NEAR(distanceAlong({0.f, 0.f, 0.f}), 6.5f, 1e-4f);
    gate->transform()->SetEulerAngles({0.f, 90.f, 0.f});  // now 1 x 3 along z: face at x = 7
    // The depth of 2 now lies along x, so the face is at 8 - 1 = 7.
    EXPECT_NEAR(distanceAlong({0.f, 0.f, 0.f}), 7.f, 1e-4f);
    // Before the turn the gate reached only to z = 1; a hit at z = 1.4 shows that its width of 3
    // now lies along z.
    EXPECT_NEAR(distanceAlong({0.f, 0.f, 1.4f}), 7.f, 1e-4f);

    // Without the automatic sync, queries see the last physics step.
    Physics::SetAutoSyncTransforms(false);
    gate->transform()->SetPosition({12.f, 0.f, 0.f});
    EXPECT_NEAR(distanceAlong({0.f, 0.f, 0.f}), 7.f, 1e-4f);
    // The step carries the pending move over to the physics: the face goes from 7 to 12 - 1 = 11.
    StepFixed();
    EXPECT_NEAR(distanceAlong({0.f, 0.f, 0.f}), 11.f, 1e-4f);

    // And a bullet bounces off it there.
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {150.f, 0.f, 0.f});
    // At 3 units per step the bullet covers the 10.75 to its contact during the fourth step, so
    // five steps include the bounce.
    StepFixed(5);
    ASSERT_EQ(Rec(rb).events.size(), 1u);
    EXPECT_NEAR(Rec(rb).events[0].collision.GetContact(0).point.x, 11.f, 0.03f);
}

}  // namespace
}  // namespace physics_test
