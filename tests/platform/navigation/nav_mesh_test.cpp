/*
 * Checks the navigation mesh without an agent: nearest-point sampling, paths, area masks, obstacle
 * shapes, failed bakes and a fresh start with each engine. The fixture bakes the arena into
 * NavMesh::Current() and keeps a reference to it; tests that need other ground bake over it.
 * Expected points come from the arena's dimensions with edges moved by the agent's radius, and are
 * compared within kEdgeTolerance because baked edges follow the cells.
 */
#include "platform/navigation/nav_mesh.h"

#include <memory>

#include "arena.h"
#include "support/engine_fixture.h"

using namespace engine;
using namespace nav_test;

namespace {

void ExpectNearPlanar(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sums the legs in the floor plane, ignoring height. A path of no corners or one corner has length
// 0.
float PathLength(const NavMeshPath& path) {
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += PlanarDistance(path.corners[i - 1], path.corners[i]);
    return length;
}

class NavMeshTest : public testing_support::EngineTest {
  protected:
    NavMeshTest() { EXPECT_TRUE(mesh.Bake(Arena())); }
    // Bound after the EngineTest base is constructed and before the constructor body bakes through
    // it.
    NavMesh& mesh = NavMesh::Current();
};

// expected is read only when found is true, so the failing rows leave it empty.
struct SampleCase {
    const char* what;
    glm::vec3 point;
    float maxDistance;
    int mask;
    bool found;
    glm::vec3 expected;
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinReach) {
    // Walkable ground ends at x = 4.5 and z = 9.5, so from x = 7 it is 2.5 away: a reach of 3
    // finds it and 2 does not. The block's centre is 1.5 from open floor, beyond a reach of 1. The
    // corner row is 2 away on each axis, under its 2.2, but 2.83 in a straight line.
    const SampleCase cases[] = {
        {"open floor keeps the point", {3, 0, 5}, 1, NavMesh::AllAreas, true, {3, 0, 5}},
        {"a point above the floor drops onto it",
         {3, 0.5f, 5},
         1,
         NavMesh::AllAreas,
         true,
         {3, 0, 5}},
        {"inside the block, out past its near side by the radius",
         {0, 0, 0.8f},
         1,
         1,
         true,
         {0, 0, kBlockHalfZ + kRadius}},
        {"inside the block near its end",
         {-1.8f, 0, 0},
         1,
         1,
         true,
         {-kBlockHalfX - kRadius, 0, 0}},
        {"off the floor, in to its edge less the radius",
         {7, 0, 3},
         3,
         1,
         true,
         {kHalfWidth - kRadius, 0, 3}},
        {"off the floor, farther than maxDistance", {7, 0, 3}, 2, 1, false, {}},
        {"deep in the block, farther than maxDistance", {0, 0, 0}, 1, 1, false, {}},
        {"off a corner: in the box of maxDistance, not in its sphere",
         {6.5f, 0, 11.5f},
         2.2f,
         1,
         false,
         {}},
        {"a mask without the floor's area", {3, 0, 5}, 1, 2, false, {}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(mesh.SamplePosition(c.point, c.maxDistance, c.mask, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        ExpectNearPlanar(hit.position, c.expected, kEdgeTolerance);
        EXPECT_NEAR(hit.position.y, 0, 0.05f);
        // The distance includes height: the point 0.5 above the floor reports about 0.5 although
        // it does not move in the plane.
        EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
        EXPECT_NEAR(hit.distance, glm::distance(c.point, c.expected), kEdgeTolerance);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_EQ(hit.mask, 1);
    }
}

TEST_F(NavMeshTest, PathGoesAroundTheBlockKeepingTheRadius) {
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, end and at least one turn, since the straight line runs through the block.
    ASSERT_GE(path.corners.size(), 3u);
    ExpectNearPlanar(path.corners.front(), {0, 0, -5}, 1e-3f);
    ExpectNearPlanar(path.corners.back(), {0, 0, 5}, 1e-3f);
    // Straight there is 10; round the block's inflated corners it is about 11.6.
    EXPECT_GT(PathLength(path), 11.2f);
    EXPECT_LT(PathLength(path), 12.2f);
    // The box to keep out of is |x| < 2.3 and |z| < 1.3. Points are tested all along each segment,
    // because a segment between two good corners could still cut across the block.
    const float keepX = kBlockHalfX + kRadius - kEdgeTolerance;
    const float keepZ = kBlockHalfZ + kRadius - kEdgeTolerance;
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float f = 0; f <= 1; f += 0.01f) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], f);
            EXPECT_FALSE(std::abs(p.x) < keepX && std::abs(p.z) < keepZ)
                << "segment " << i << " passes (" << p.x << ", " << p.z << ")";
        }
}

TEST_F(NavMeshTest, PathToUnreachableGroundIsPartialAndOffMeshEndsFail) {
    NavMeshBuildInput split = Arena();
    split.boxObstacles.clear();
    split.walkable.clear();
    split.walkable.push_back({{{0, -6}, {5, 4}}, 0, 0});  // z in [-10, -2]
    split.walkable.push_back({{{0, 6}, {5, 4}}, 0, 0});   // z in [2, 10]
    ASSERT_TRUE(mesh.Bake(split));
    NavMeshPath path;
    // A partial path still counts as success; only the status tells it from a complete one.
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -6}, {0, 0, 6}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The route ends at the near floor's edge: -2 less the radius is -2.5, with 0.2 of tolerance.
    EXPECT_LT(path.corners.back().z, -2 - kRadius + kEdgeTolerance);

    EXPECT_FALSE(mesh.CalculatePath({30, 0, 0}, {0, 0, 6}, NavMesh::AllAreas, path));
    EXPECT_FALSE(mesh.CalculatePath({0, 0, -6}, {0, 0, 40}, NavMesh::AllAreas, path));
    // The same object held the partial route before, so a failed call must reset it and not leave
    // the old corners behind.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, AreaMaskSelectsAreasByBit) {
    NavMeshBuildInput in = Arena();
    in.boxObstacles.clear();
    in.walkable.push_back({{{7, 0}, {2, 2}}, 0, 3});  // x in [5, 9], joined to the floor
    ASSERT_TRUE(mesh.Bake(in));
    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({7, 0, 0}, 0.1f, NavMesh::AllAreas, hit));
    // The hit reports a bit and not an index: area 3 comes back as 8.
    EXPECT_EQ(hit.mask, 1 << 3);
    ASSERT_TRUE(mesh.SamplePosition({7, 0, 0}, 0.1f, 1 << 3, hit));
    // With only the first area, the nearest point is where the floor meets the strip.
    ASSERT_TRUE(mesh.SamplePosition({7, 0, 0}, 3, 1, hit));
    EXPECT_EQ(hit.mask, 1);
    EXPECT_NEAR(hit.position.x, 5, kEdgeTolerance);
    // The first area ends about 2 units away, which the reach of 3 above covers and this reach of
    // 1 does not.
    EXPECT_FALSE(mesh.SamplePosition({7, 0, 0}, 1, 1, hit));
}

TEST_F(NavMeshTest, ObstacleShapesFollowTheTransformConventions) {
    NavMeshBuildInput in = Arena();
    in.boxObstacles.clear();
    // A bar 6 long along its own z, turned 30° as Transform's Euler y turns an object.
    const float yaw = 30;
    in.boxObstacles.push_back({{0, 0}, {0.5f, 3}, yaw});
    in.circleObstacles.push_back({{0, 7}, 1});
    ASSERT_TRUE(mesh.Bake(in));

    // About (0.5, 0, 0.87), which puts onBar near (1.25, 0, 2.17). The bar grown by the radius
    // reaches 1 to each side, so a reach of 0.3 cannot leave it. Its mirror image lies about 2.2
    // from the bar's axis; a turn the wrong way would swap the two results.
    const glm::vec3 along = Transform::Euler({0, yaw, 0}) * glm::vec3(0, 0, 1);
    const glm::vec3 onBar = along * 2.5f;
    const glm::vec3 mirrored{-onBar.x, 0, onBar.z};  // clear of the bar if the turn is right
    NavMeshHit hit;
    EXPECT_FALSE(mesh.SamplePosition(onBar, 0.3f, 1, hit));
    ASSERT_TRUE(mesh.SamplePosition(mirrored, 0.05f, 1, hit));
    ExpectNearPlanar(hit.position, mirrored, 1e-3f);

    // Out of the disc to its rim grown by the radius (a polygon round it, so in any direction).
    ASSERT_TRUE(mesh.SamplePosition({0, 0, 7.5f}, 2, 1, hit));
    EXPECT_NEAR(PlanarDistance(hit.position, {0, 0, 7}), 1 + kRadius, kEdgeTolerance);
    // The point lies 0.5 past the disc's centre towards +z, so the nearest ground is further on
    // that way, near z = 8.5.
    EXPECT_GT(hit.position.z, 7.5f);
}

TEST_F(NavMeshTest, FailedBakeLeavesNoMeshAndSaysWhy) {
    struct BadInput {
        const char* what;
        void (*spoil)(NavMeshBuildInput&);
        const char* reason;
    };
    // Each row spoils one thing in a valid arena. Cells of 0.001 would cut the 10 x 20 floor into
    // 200 million, and the blocking box of half size 6 x 11 covers the floor's 5 x 10 completely.
    const BadInput cases[] = {
        {"no floor", [](NavMeshBuildInput& in) { in.walkable.clear(); }, "no walkable area"},
        {"area out of range", [](NavMeshBuildInput& in) { in.walkable[0].area = 16; },
         "outside 0..15"},
        {"flat rectangle", [](NavMeshBuildInput& in) { in.walkable[0].rect.halfSize.x = 0; },
         "no extent"},
        {"no cell size", [](NavMeshBuildInput& in) { in.settings.cellSize = 0; }, "positive"},
        {"cells too fine", [](NavMeshBuildInput& in) { in.settings.cellSize = 0.001f; },
         "larger cell size"},
        {"all blocked",
         [](NavMeshBuildInput& in) {
             in.boxObstacles.push_back({{0, 0}, {6, 11}});
         },
         "nothing walkable"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        // A good mesh comes first in each case, so that the failed bake has something to remove.
        ASSERT_TRUE(mesh.Bake(Arena()));
        const uint64_t version = mesh.version();
        NavMeshBuildInput in = Arena();
        c.spoil(in);
        EXPECT_FALSE(mesh.Bake(in));
        EXPECT_FALSE(mesh.IsBaked());
        // The version rises on failure too, so code that compares versions can tell that the old
        // mesh is gone.
        EXPECT_GT(mesh.version(), version);
        EXPECT_TRUE(log().Contains(c.reason));
        NavMeshHit hit;
        EXPECT_FALSE(mesh.SamplePosition({3, 0, 5}, 1, NavMesh::AllAreas, hit));
    }
}

TEST(NavMeshPerEngine, EveryEngineStartsWithoutAMesh) {
    auto first = std::make_unique<Engine>();
    NavMesh* firstMesh = &NavMesh::Current();
    ASSERT_TRUE(firstMesh->Bake(Arena()));
    EXPECT_EQ(&NavMesh::Current(), firstMesh);
    // The first engine ends before the second starts, so the check is that a bake does not carry
    // over from one engine to the next.
    first.reset();
    auto second = std::make_unique<Engine>();
    EXPECT_FALSE(NavMesh::Current().IsBaked());
}

}  // namespace
