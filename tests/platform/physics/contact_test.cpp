// Which contacts reach which behaviours: triggers, the layer matrix, changes made at run time,
// and objects that are gone or inactive.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsTest {
  protected:
    // Fires a fresh shot from x = 0 along +x at 150 units/s and flies it for 0.1 s (15 units).
    Rigidbody* Shoot(int layer = 0) {
        Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {150.f, 0.f, 0.f});
        rb->gameObject()->SetLayer(layer);
        StepFixed(5);
        return rb;
    }
    static bool Bounced(Rigidbody* rb) { return rb->velocity().x < 0.f; }
};

TEST_F(ContactTest, TriggerReportsEnterToBothSidesAndLetsTheBulletThrough) {
    GameObject* zone = Wall("Zone", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f}, "Untagged");
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Rigidbody* rb = Shoot();

    EXPECT_NEAR(rb->velocity().x, 150.f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().x, 15.f, 1e-3f);
    ASSERT_EQ(Rec(rb).events.size(), 1u);
    EXPECT_EQ(Rec(rb).events[0].kind, "trigger");
    EXPECT_EQ(Rec(rb).events[0].other, "Zone");
    ASSERT_EQ(Rec(zone).events.size(), 1u);
    EXPECT_EQ(Rec(zone).events[0].kind, "trigger");
    EXPECT_EQ(Rec(zone).events[0].other, "Bullet");
}

TEST_F(ContactTest, HurdleSwitchesBetweenSolidAndPassableAtRunTime) {
    // A hurdle as the level builds it: an upright capsule, solid on layer 0, or a trigger on
    // layer 19 while a power-up lasts.
    auto* hurdle = GameObject::Create("Hurdle");
    hurdle->SetTag("Bounce");
    hurdle->transform()->SetPosition({5.f, 0.f, 0.f});
    auto* capsule = hurdle->AddComponent<CapsuleCollider>();
    hurdle->AddComponent<Recorder>();
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {150.f, 0.f, 0.f});
    auto refire = [&] {
        rb->transform()->SetPosition({0.f, 0.f, 0.f});
        rb->SetVelocity({150.f, 0.f, 0.f});
        Rec(rb).events.clear();
        StepFixed(5);
    };
    struct Phase {
        bool trigger;
        int layer;
    };
    for (Phase phase : {Phase{false, 0}, Phase{true, 19}, Phase{false, 0}, Phase{true, 19}}) {
        SCOPED_TRACE(phase.trigger ? "passable" : "solid");
        capsule->isTrigger = phase.trigger;
        hurdle->SetLayer(phase.layer);
        refire();
        ASSERT_EQ(Rec(rb).events.size(), 1u);
        EXPECT_EQ(Rec(rb).events[0].kind, phase.trigger ? "trigger" : "collision");
        EXPECT_EQ(Bounced(rb), !phase.trigger);
    }
}

TEST_F(ContactTest, LayerMatrixDecidesWhatTouches) {
    struct Case {
        int bulletLayer, wallLayer;
        int ignoreA, ignoreB;
        bool touches;
    };
    for (Case c : {Case{8, 19, 8, 19, false}, Case{8, 19, 19, 8, false}, Case{8, 0, 8, 19, true},
                   Case{0, 19, 8, 19, true}, Case{8, 8, 8, 8, false}, Case{8, 8, 8, 19, true}}) {
        SCOPED_TRACE(testing::Message() << "bullet " << c.bulletLayer << ", wall " << c.wallLayer
                                        << ", ignoring " << c.ignoreA << "-" << c.ignoreB);
        Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c.ignoreB, c.ignoreA));
        GameObject* wall = Wall("Wall", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f});
        wall->SetLayer(c.wallLayer);
        Rigidbody* rb = Shoot(c.bulletLayer);
        EXPECT_EQ(Bounced(rb), c.touches);
        EXPECT_EQ(Rec(rb).events.size(), c.touches ? 1u : 0u);
        EXPECT_EQ(Rec(wall).events.size(), c.touches ? 1u : 0u);
        // Triggers obey the matrix as well.
        wall->GetComponent<BoxCollider>()->isTrigger = true;
        rb->transform()->SetPosition({0.f, 0.f, 0.f});
        rb->SetVelocity({150.f, 0.f, 0.f});
        Rec(wall).events.clear();
        StepFixed(5);
        EXPECT_EQ(Rec(wall).Count("trigger"), c.touches ? 1 : 0);

        Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB, false);
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(c.ignoreA, c.ignoreB));
        Destroy(wall);
        Destroy(rb->gameObject());
        Step();
    }
}

TEST_F(ContactTest, LayerOrMatrixChangedAtRunTimeRefiltersExistingColliders) {
    GameObject* wall = Wall("Wall", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f});
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {150.f, 0.f, 0.f});
    rb->gameObject()->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 19);
    auto refire = [&] {
        rb->transform()->SetPosition({0.f, 0.f, 0.f});
        rb->SetVelocity({150.f, 0.f, 0.f});
        StepFixed(5);
        return Bounced(rb);
    };
    EXPECT_TRUE(refire());
    wall->SetLayer(19);
    EXPECT_FALSE(refire());
    Physics::IgnoreLayerCollision(8, 19, false);
    EXPECT_TRUE(refire());
    Physics::IgnoreLayerCollision(8, 19);
    EXPECT_FALSE(refire());
    rb->gameObject()->SetLayer(0);
    EXPECT_TRUE(refire());
}

TEST_F(ContactTest, ChangesWhileOverlappingStartTheContactAfresh) {
    // A figure standing inside a zone: nothing moves, so only the change itself can end or
    // start the contact.
    GameObject* zone = Wall("Zone", {0.f, 0.f, 0.f}, {4.f, 0.f, 4.f}, "Untagged");
    auto* box = zone->GetComponent<BoxCollider>();
    box->isTrigger = true;
    Rigidbody* figure = Bullet({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    GameObject* go = figure->gameObject();
    StepFixed(60);  // long enough at rest for Box2D to put it to sleep
    ASSERT_EQ(Rec(zone).Count("trigger"), 1);

    Physics::IgnoreLayerCollision(0, 19);
    StepFixed();
    go->SetLayer(19);
    StepFixed();
    go->SetLayer(0);
    StepFixed();
    EXPECT_EQ(Rec(zone).Count("trigger"), 2);  // left while ignored, entered again
    Physics::IgnoreLayerCollision(0, 0);
    StepFixed();
    Physics::IgnoreLayerCollision(0, 0, false);
    StepFixed();
    EXPECT_EQ(Rec(zone).Count("trigger"), 3);

    box->isTrigger = false;
    StepFixed();
    EXPECT_EQ(Rec(zone).Count("collision"), 1);
    EXPECT_EQ(Rec(go).Count("collision"), 1);
    box->isTrigger = true;
    StepFixed();
    EXPECT_EQ(Rec(zone).Count("trigger"), 4);
    EXPECT_EQ(Rec(go).Count("trigger"), 4);

    // A static zone moved off and back onto the resting figure.
    StepFixed(60);
    zone->transform()->SetPosition({10.f, 0.f, 0.f});
    StepFixed(60);
    zone->transform()->SetPosition({0.f, 0.f, 0.f});
    StepFixed();
    EXPECT_EQ(Rec(go).Count("trigger"), 5);
}

TEST_F(ContactTest, CollidersThatAreGoneOrOffLeaveTheWorld) {
    struct Case {
        const char* how;
        void (*remove)(GameObject* wall);
        void (*restore)(GameObject* wall);  // nullptr: gone for good
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* w) { w->SetActive(false); },
         [](GameObject* w) { w->SetActive(true); }},
        {"parent deactivated",
         [](GameObject* w) { w->transform()->parent()->gameObject()->SetActive(false); },
         [](GameObject* w) { w->transform()->parent()->gameObject()->SetActive(true); }},
        {"collider disabled",
         [](GameObject* w) { w->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject* w) { w->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"destroyed", [](GameObject* w) { Destroy(w); }, nullptr},
        {"collider destroyed", [](GameObject* w) { Destroy(w->GetComponent<BoxCollider>()); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* parent = GameObject::Create("Parent");
        GameObject* wall = Wall("Wall", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f});
        wall->transform()->SetParent(parent->transform());
        Rigidbody* first = Shoot();
        ASSERT_TRUE(Bounced(first));  // it is there to begin with
        Destroy(first->gameObject());

        Ref<GameObject> wallRef(wall);
        c.remove(wall);
        Rigidbody* rb = Shoot();
        EXPECT_FALSE(Bounced(rb));
        EXPECT_TRUE(Rec(rb).events.empty());
        if (wallRef) {
            EXPECT_EQ(Rec(wall).events.size(), 1u);  // only the first shot
        }
        // Beside the bullet's path, through the wall's place.
        EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}));
        Destroy(rb->gameObject());
        if (c.restore) {
            c.restore(wall);
            EXPECT_TRUE(Bounced(Shoot()));
        }
        Destroy(parent);
        for (auto* b : FindObjectsOfType<Rigidbody>()) Destroy(b->gameObject());
        Step();
    }
}

TEST_F(ContactTest, BodyThatLeavesStopsCollidingAndComesBackWhereItsTransformIs) {
    GameObject* wall = Wall("Wall", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f});
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {150.f, 0.f, 0.f});
    rb->gameObject()->SetActive(false);
    StepFixed(5);
    EXPECT_EQ(rb->transform()->position().x, 0.f);
    EXPECT_TRUE(Rec(wall).events.empty());
    // Pooled and moved while inactive: it starts from its new place.
    rb->transform()->SetPosition({0.f, 0.f, 10.f});
    rb->gameObject()->SetActive(true);
    StepFixed(5);
    EXPECT_TRUE(Rec(wall).events.empty());  // passes by the wall's end
    EXPECT_NEAR(rb->transform()->position().x, 15.f, 1e-3f);
    EXPECT_EQ(rb->transform()->position().z, 10.f);
}

TEST_F(ContactTest, ObjectDeactivatedByTheFirstHandlerGetsNoCallback) {
    // Each side switches the other off, as a bullet does with the figure it hits. Whichever
    // side is told first, the other side must hear nothing.
    struct Switcher : Behaviour {
        int calls = 0;
        void OnCollisionEnter(const Collision& c) override {
            ++calls;
            c.gameObject->SetActive(false);
        }
    };
    GameObject* wall = Wall("Wall", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f});
    auto* onWall = wall->AddComponent<Switcher>();
    Rigidbody* rb = Bullet({0.f, 0.f, 0.f}, {150.f, 0.f, 0.f});
    auto* onBullet = rb->gameObject()->AddComponent<Switcher>();
    StepFixed(5);
    EXPECT_EQ(onWall->calls + onBullet->calls, 1);
    EXPECT_EQ(Rec(wall).events.size() + Rec(rb).events.size(), 1u);
}

TEST_F(ContactTest, DisabledBehavioursAreSkippedOthersOnTheObjectStillHear) {
    GameObject* wall = Wall("Wall", {5.f, 0.f, 0.f}, {1.f, 0.f, 4.f});
    auto* second = wall->AddComponent<Recorder>();
    Rec(wall).SetEnabled(false);
    Rigidbody* rb = Shoot();
    EXPECT_TRUE(Bounced(rb));
    EXPECT_TRUE(Rec(wall).events.empty());
    EXPECT_EQ(second->events.size(), 1u);
}

TEST_F(ContactTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    // A character: the body on the parent, the tagged collider on the child.
    auto* parent = GameObject::Create("Character");
    parent->transform()->SetPosition({5.f, 0.f, 0.f});
    auto* body = parent->AddComponent<Rigidbody>();
    body->isKinematic = true;
    parent->AddComponent<Recorder>();
    auto* child = GameObject::Create("Model", parent->transform());
    child->SetTag("Player");
    child->AddComponent<CapsuleCollider>();
    child->AddComponent<Recorder>();

    Rigidbody* rb = Shoot();
    ASSERT_EQ(Rec(rb).events.size(), 1u);
    const Collision& c = Rec(rb).events[0].collision;
    EXPECT_EQ(c.gameObject, child);
    EXPECT_TRUE(c.gameObject->CompareTag("Player"));
    EXPECT_EQ(c.rigidbody, body);
    EXPECT_EQ(Rec(child).events.size(), 1u);
    EXPECT_EQ(Rec(parent).events.size(), 1u);
    EXPECT_TRUE(Bounced(rb));

    // The collider moves with the body's object.
    parent->transform()->SetPosition({5.f, 0.f, 20.f});
    Rigidbody* missed = Shoot();
    EXPECT_FALSE(Bounced(missed));
    Rigidbody* hit = Bullet({0.f, 0.f, 20.f}, {150.f, 0.f, 0.f});
    StepFixed(5);
    EXPECT_TRUE(Bounced(hit));
}

TEST_F(ContactTest, FiguresMovedByTheirTransformEnterStaticTriggers) {
    // Runners are moved by their navigation agents, not by velocity; the finish is a static
    // trigger. Box2D makes no contact for kinematic bodies against static ones; we must.
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        GameObject* finish = Wall("Finish", {5.f, 0.f, 0.f}, {2.f, 0.f, 2.f}, "Untagged");
        finish->GetComponent<BoxCollider>()->isTrigger = true;
        GameObject* solid = Wall("Solid", {5.f, 0.f, 10.f}, {2.f, 0.f, 2.f}, "Untagged");
        auto* runner = GameObject::Create("Runner");
        runner->AddComponent<CapsuleCollider>()->radius = 0.3f;
        runner->AddComponent<Rigidbody>()->isKinematic = kinematic;
        runner->AddComponent<Recorder>();
        auto walk = [&](glm::vec3 from, glm::vec3 to) {
            for (int i = 0; i <= 20; ++i) {
                runner->transform()->SetPosition(from + (to - from) * (i / 20.f));
                StepFixed();
            }
        };
        walk({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f});
        EXPECT_EQ(Rec(runner).Count("trigger"), 1);
        EXPECT_EQ(Rec(finish).Count("trigger"), 1);
        walk({10.f, 0.f, 0.f}, {0.f, 0.f, 0.f});  // through it again: a second entry
        EXPECT_EQ(Rec(runner).Count("trigger"), 2);
        EXPECT_EQ(Rec(finish).Count("trigger"), 2);
        if (kinematic) {
            // Kinematic against static solid: no contact at all.
            walk({0.f, 0.f, 10.f}, {10.f, 0.f, 10.f});
            EXPECT_TRUE(Rec(solid).events.empty());
        }
        EXPECT_EQ(Rec(runner).Count("collision"), 0);
        Destroy(finish);
        Destroy(solid);
        Destroy(runner);
        Step();
    }
}

}  // namespace
}  // namespace physics_test
