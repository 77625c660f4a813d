/*
 * Drives a NavMeshAgent over the baked arena and checks where it walks, how fast, how it turns and
 * when it stops. The fixture bakes the arena into the current NavMesh before each test, Spawn puts
 * an agent on a new object, and the tests set a destination and step the engine. RunToArrival
 * takes a lost path as the end of the walk, so its callers check the position themselves
 * afterwards.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>

#include "arena.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

using namespace engine;
using namespace nav_test;

namespace {

class AgentTest : public testing_support::EngineTest {
  protected:
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed bake
    // is recorded and the test body still runs.
    AgentTest() { EXPECT_TRUE(NavMesh::Current().Bake(Arena())); }

    NavMeshAgent* Spawn(const glm::vec3& at, float yawDegrees = 0) {
        auto* o = GameObject::Create("Runner");
        o->transform()->SetPosition(at);
        o->transform()->SetEulerAngles({0, yawDegrees, 0});
        return o->AddComponent<NavMeshAgent>();
    }

    // Steps frames until the agent has no path left; false if that takes longer than maxSeconds.
    template <class EachFrame>
    bool RunToArrival(NavMeshAgent* agent, float maxSeconds, EachFrame&& eachFrame) {
        // The callback runs before the path is checked, so it also sees the frame in which the
        // agent arrives.
        for (int frame = 0; frame < maxSeconds / kFrame; ++frame) {
            Step();
            eachFrame();
            if (!agent->hasPath()) return true;
        }
        return false;
    }
    bool RunToArrival(NavMeshAgent* agent, float maxSeconds) {
        return RunToArrival(agent, maxSeconds, [] {});
    }
};

TEST_F(AgentTest, WalksAroundTheBlockToItsDestination) {
    // The pivot stands above the floor; the agent keeps that height.
    NavMeshAgent* agent = Spawn({0, 1, -6});
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(agent->remainingDistance(), 12.f);  // longer than the straight 12

    Transform* t = agent->transform();
    float previous = agent->remainingDistance();
    bool enteredBlock = false, grew = false;
    // The flags gather over all frames and are checked once after the walk. InsideBlock tests the
    // bare block, not the block grown by the agent's radius, and the 1e-4 absorbs rounding in the
    // remaining distance.
    ASSERT_TRUE(RunToArrival(agent, 15, [&] {
        enteredBlock |= InsideBlock(t->position());
        grew |= agent->remainingDistance() > previous + 1e-4f;
        previous = agent->remainingDistance();
        EXPECT_FLOAT_EQ(t->position().y, 1);
    }));
    EXPECT_FALSE(enteredBlock);
    EXPECT_FALSE(grew);
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    EXPECT_LT(PlanarDistance(t->position(), {0, 0, 6}), 1e-3f);
    EXPECT_NEAR(t->up().y, 1, 1e-4f);  // turned about the vertical only

    // Standing at the destination, it stays.
    const glm::vec3 arrived = t->position();
    Step(30);
    EXPECT_EQ(t->position(), arrived);
    EXPECT_EQ(agent->remainingDistance(), 0);
}

struct SpeedCase {
    float speed;
    float acceleration;
    float timeScale;
    float from, to;  // window, in seconds of stepped (real) time
    float distance;  // covered in the window
};

TEST_F(AgentTest, CoversSpeedTimesScaledTime) {
    // At an acceleration of 1000 even speed 5 is reached in 0.005 s, so the speed is steady when a
    // window opens at 1 s, and the distance is speed × time scale × window: 4 × 0.5 × 1 = 2. The
    // ramp's 1.0167 is what 60 velocity steps a second add up to: 2 × (1 + 2 + … + 60) / 60² =
    // 3660 / 3600.
    const SpeedCase cases[] = {
        {2, 1000, 1, 1, 2, 2},
        {5, 1000, 1, 1, 2, 5},
        {4, 1000, 0.5f, 1, 2, 2},
        {4, 1000, 0, 0, 1, 0},
        // Ramping up: v = a·t, so ½·a·t² in the first second (frame by frame, slightly more).
        {4, 2, 1, 0, 1, 1.0167f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", acceleration "
                                          << c.acceleration << ", time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        NavMeshAgent* agent = Spawn({4, 0, -8});
        agent->speed = c.speed;
        agent->acceleration = c.acceleration;
        ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
        StepSeconds(c.from);
        const glm::vec3 start = agent->transform()->position();
        StepSeconds(c.to - c.from);
        EXPECT_NEAR(PlanarDistance(agent->transform()->position(), start), c.distance, 0.01f);
        // Left out are the frozen row, which does not move, and the ramping row, which is still
        // gaining speed.
        if (c.timeScale > 0 && c.acceleration > 100) {
            EXPECT_NEAR(agent->velocity().z, c.speed, 1e-3f);
        }
        Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(AgentTest, TurnsTowardsItsMotionAtAngularSpeed) {
    NavMeshAgent* agent = Spawn({4, 0, -8}, 90);  // facing +x, about to walk +z
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
    Step(1);  // starts moving; turning begins with the motion
    StepSeconds(0.5);
    // Walking along +z is yaw 0, so half a second at 90 degrees a second leaves 90 - 45 = 45. The
    // tolerance of 2 allows for the turn starting a frame early or late.
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 45, 2);
    // The remaining 45 degrees take half a second; the rest of this second shows that the turn
    // ends on +z and does not run past it.
    StepSeconds(1);
    EXPECT_NEAR(agent->transform()->forward().z, 1, 1e-4f);
}

TEST_F(AgentTest, StoppedAgentHoldsItsPathAndResumes) {
    NavMeshAgent* agent = Spawn({4, 0, -8});
    ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
    StepSeconds(1);
    agent->SetIsStopped(true);
    // Read before any frame is stepped: stopping must clear the velocity at once, not on the next
    // update.
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    const glm::vec3 held = agent->transform()->position();
    const float remaining = agent->remainingDistance();
    StepSeconds(1);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    EXPECT_EQ(agent->remainingDistance(), remaining);
    EXPECT_TRUE(agent->hasPath());

    agent->SetIsStopped(false);
    ASSERT_TRUE(RunToArrival(agent, 10));
    EXPECT_LT(PlanarDistance(agent->transform()->position(), {4, 0, 8}), 1e-3f);
}

// A figure's body that a contact set moving, while its agent walks it or just as it stops.
TEST_F(AgentTest, BodyOfAWalkingOrStoppedAgentKeepsNoVelocityOfItsOwn) {
    struct Case {
        const char* what;
        glm::vec3 push;
        bool stop;  // stopped right after the push instead of walking on
    };
    const Case cases[] = {
        {"pushed back as fast as it walks", {0, 0, -4}, false},
        {"pushed sideways", {3, 0, 0}, false},
        {"pushed as it stops", {3, 0, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* agent = Spawn({4, 0, -8});
        agent->speed = 4;
        // Arrival is expected below, so an acceleration of 0 must not keep the agent from walking.
        // The first push is exactly its speed of 4 reversed; a body that kept it would cancel the
        // walk.
        agent->acceleration = 0;
        auto* rb = agent->gameObject()->AddComponent<Rigidbody>();
        ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
        StepSeconds(0.5);
        rb->SetVelocity(c.push);
        if (c.stop) {
            agent->SetIsStopped(true);
            // Taken after the push and the stop, so a push that survived would show: (3, 0, 3)
            // carries the figure about 4.2 units in the next second.
            const glm::vec3 held = agent->transform()->position();
            StepSeconds(1);
            EXPECT_LT(PlanarDistance(agent->transform()->position(), held), 1e-3f);
        } else {
            EXPECT_TRUE(RunToArrival(agent, 10));
            // A velocity left on the body would carry the figure away from its destination during
            // this extra second.
            StepSeconds(1);
            EXPECT_LT(PlanarDistance(agent->transform()->position(), {4, 0, 8}), 1e-3f);
        }
        EXPECT_EQ(rb->velocity(), glm::vec3(0));
        Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(AgentTest, StoppingDistanceEndsTheWalkShortWithOrWithoutBraking) {
    for (const bool braking : {true, false}) {
        SCOPED_TRACE(braking ? "braking" : "not braking");
        NavMeshAgent* agent = Spawn({4, 0, -8});
        agent->stoppingDistance = 2;
        agent->autoBraking = braking;
        ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
        ASSERT_TRUE(RunToArrival(agent, 10));
        // The destination is at z = 8 and the stopping distance is 2, so the walk ends at 6. The
        // remaining distance stays at 2, although the path is gone.
        EXPECT_NEAR(agent->transform()->position().z, 6, 1e-3f);
        EXPECT_NEAR(agent->remainingDistance(), 2, 1e-3f);
        Destroy(agent->gameObject());
    }
}

TEST_F(AgentTest, PlansAgainWhenTheMeshIsRebaked) {
    NavMeshAgent* agent = Spawn({4, 0, -8});
    ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
    StepSeconds(1);
    // A wall across the agent's lane, joined to the block: the way is now round the far side.
    NavMeshBuildInput in = Arena();
    // Spans x from 1.5 to 5.5, overlapping the block's edge at 2 and passing the floor's at 5, so
    // no gap is left on this side.
    const NavRect wall{{3.5f, 0}, {2, 1}};
    in.boxObstacles.push_back(wall);
    // SetDestination is not called again: the agent has to notice the new mesh and find the new
    // way by itself.
    ASSERT_TRUE(NavMesh::Current().Bake(in));
    bool enteredWall = false;
    ASSERT_TRUE(RunToArrival(agent, 20, [&] {
        const glm::vec3 p = agent->transform()->position();
        // NavRect is two-dimensional, so its y components are compared with world z.
        enteredWall |= std::abs(p.x - wall.center.x) < wall.halfSize.x &&
                       std::abs(p.z - wall.center.y) < wall.halfSize.y;
        enteredWall |= InsideBlock(p);
    }));
    EXPECT_FALSE(enteredWall);
    EXPECT_LT(PlanarDistance(agent->transform()->position(), {4, 0, 8}), 1e-3f);
}

TEST_F(AgentTest, SetDestinationRefusesWhatItCannotReach) {
    struct Case {
        const char* what;
        glm::vec3 from, to;
        void (*prepare)(NavMeshAgent&);
        const char* warning;
    };
    const Case cases[] = {
        {"no mesh",
         {4, 0, -8},
         {4, 0, 8},
         [](NavMeshAgent&) { NavMesh::Current().Clear(); },
         "no navigation mesh"},
        {"destination far off the mesh",
         {4, 0, -8},
         {0, 0, 40},
         [](NavMeshAgent&) {},
         "off the navigation mesh"},
        {"agent far off the mesh",
         {30, 0, 0},
         {4, 0, 8},
         [](NavMeshAgent&) {},
         "off the navigation mesh"},
        {"disabled agent",
         {4, 0, -8},
         {4, 0, 8},
         [](NavMeshAgent& a) { a.SetEnabled(false); },
         "not active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Baked for each case because the first one clears the mesh.
        ASSERT_TRUE(NavMesh::Current().Bake(Arena()));
        NavMeshAgent* agent = Spawn(c.from);
        // Runs after the spawn, so the agent already exists when its mesh is cleared or it is
        // disabled.
        c.prepare(*agent);
        EXPECT_FALSE(agent->SetDestination(c.to));
        EXPECT_FALSE(agent->hasPath());
        EXPECT_TRUE(log().Contains(c.warning));
        const glm::vec3 before = agent->transform()->position();
        Step(10);
        EXPECT_EQ(agent->transform()->position(), before);
    }
}

TEST_F(AgentTest, WarpSnapsOntoTheMeshAndDropsThePath) {
    NavMeshAgent* agent = Spawn({4, 1, -8});
    ASSERT_TRUE(agent->SetDestination({4, 0, 8}));
    // The nearest way out is along z: the block ends at 1, and the radius of 0.5 puts the agent at
    // 1.5.
    ASSERT_TRUE(agent->Warp({0, 0, 0.8f}));  // inside the block: out to its side
    const glm::vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.z, kBlockHalfZ + kRadius, kEdgeTolerance);
    // The warp point has y = 0, but the agent keeps the height of 1 at which its pivot stood above
    // the floor.
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    Step(10);
    EXPECT_EQ(agent->transform()->position(), p);
    // 35 units beyond the floor's edge: the warp is refused and the position must not change.
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_EQ(agent->transform()->position(), p);
}

}  // namespace
