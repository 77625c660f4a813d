#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class TrailRendererTest : public testing_support::EngineTest {
  protected:
    TrailRenderer* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
};

TEST_F(TrailRendererTest, KeepsTheLastMomentOfPointsAndReachesTheWindowsEdge) {
    trail->time = 0.1f;
    for (int i = 0; i < 12; ++i) {
        trail->AddPoint({static_cast<float>(i), 0, 0});
        Step(1, 0.02);
    }
    // Points 0.1 s old or younger, and the one just older, so the tail reaches the edge.
    const std::vector<glm::vec3> points = trail->Points();
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points.front().x, 6.f);
    EXPECT_EQ(points.back().x, 11.f);
    EXPECT_GT(trail->Freshness(), 0.7f);
    // Nothing more added: it runs out, then is empty.
    Step(3, 0.02);
    EXPECT_LT(trail->Freshness(), 0.5f);
    Step(3, 0.02);
    EXPECT_TRUE(trail->Points().empty());
    EXPECT_EQ(trail->Freshness(), 0.f);
}

TEST_F(TrailRendererTest, AStillHeadStaysOnePointAndClearEmptiesIt) {
    trail->time = 0.2f;
    trail->minVertexDistance = 0.05f;
    trail->AddPoint({0, 0, 0});
    for (int i = 0; i < 30; ++i) {
        Step();
        trail->AddPoint({0.01f, 0, 0});  // closer than the minimum: the head is only refreshed
    }
    EXPECT_EQ(trail->Points().size(), 1u);
    EXPECT_GT(trail->Freshness(), 0.9f) << "a held head does not age out";
    trail->AddPoint({1, 0, 0});
    EXPECT_EQ(trail->Points().size(), 2u);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
}

}  // namespace
