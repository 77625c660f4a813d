/*
 * Checks world and local placement, rotation and parenting of transforms. Each test builds small
 * hierarchies and compares positions, angles and activation with values that can be worked out by
 * hand.
 */
#include <glm/gtc/epsilon.hpp>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Compares with a tolerance, since rotations in float do not give exact results.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, ParentingKeepsOrSetsTheWorldPlacement) {
    auto* parent = GameObject::Create("p")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    auto* a = GameObject::Create("a")->transform();
    a->SetPosition({10, 0, 5});
    a->SetParent(parent, true);
    ExpectNear(a->position(), {10, 0, 5});
    // The parent's local X axis points along world -Z after its turn. The world offset from the
    // parent is (0, 0, 5), which makes -5 along that axis.
    ExpectNear(a->localPosition(), {-5, 0, 0});

    auto* b = GameObject::Create("b")->transform();
    b->SetLocalPosition({0, 0, 1});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {0, 0, 1});
    ExpectNear(b->position(), {11, 0, 0});  // parent's forward is +X after 90° about Y
    ExpectNear(b->forward(), {1, 0, 0});

    parent->SetPosition({0, 0, 0});
    // The child keeps its offset of one along +X, so it follows the parent from 11 to 1.
    ExpectNear(b->position(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripAndLookAtFacesTheTarget) {
    auto* t = GameObject::Create("t")->transform();
    t->SetEulerAngles({30, 45, 10});
    ExpectNear(t->eulerAngles(), {30, 45, 10});
    t->SetEulerAngles({0, -90, 0});
    // A negative angle is read back as its equivalent from 0 up to 360.
    ExpectNear(t->eulerAngles(), {0, 270, 0});
    t->SetPosition({1, 0, 1});
    t->LookAt({1, 0, -4});
    // The target lies at an offset of (0, 0, -5), whose unit direction is -Z.
    ExpectNear(t->forward(), {0, 0, -1});
}

TEST_F(TransformTest, ParentingRefusesCyclesAndFollowsActivation) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->transform());
    // b is already a child of a, so this would close a loop; the call is refused and a stays a
    // root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    auto* inactive = GameObject::Create("i");
    inactive->SetActive(false);
    b->transform()->SetParent(inactive->transform());
    // b was not deactivated itself: its new parent's state decides.
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(a->transform()->childCount(), 0);
    EXPECT_EQ(inactive->transform()->Find("b"), b->transform());
}

}  // namespace
