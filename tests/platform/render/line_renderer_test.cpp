/*
 * Checks the point list of a line: resizing it, reading and writing by index, and turning it into
 * world positions. Bad indices must leave the list as it was and log a message, which the
 * fixture's log counts.
 */
#include "platform/render/line_renderer.h"

#include <gmock/gmock.h>

#include <glm/geometric.hpp>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class LineRendererTest : public testing_support::EngineTest {
  protected:
    LineRenderer* line = GameObject::Create("Preview")->AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, GrowingKeepsPointsAndShrinkingDropsTheLast) {
    // The way a bounce preview builds its path: a count, then one more point per hit.
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 1, 0});
    line->SetPosition(1, {5, 1, 0});
    line->SetPositionCount(3);
    // The added third point starts at zero until it is set.
    EXPECT_THAT(line->positions(),
                ElementsAre(glm::vec3(0, 1, 0), glm::vec3(5, 1, 0), glm::vec3(0)));
    line->SetPosition(2, {5, 1, 5});
    EXPECT_EQ(line->GetPosition(2), glm::vec3(5, 1, 5));
    line->SetPositionCount(1);
    EXPECT_THAT(line->positions(), ElementsAre(glm::vec3(0, 1, 0)));
    // A negative count empties the line.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositions({{1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(2, 0, 0));
}

TEST_F(LineRendererTest, IndexOutsideThePointsIsLoggedAndIgnored) {
    line->SetPositions({{1, 2, 3}});
    // With one point, 1 is just past the end and -1 just before the start. Each is tried by one
    // set and one get, hence two messages per index below.
    for (int index : {1, -1}) {
        line->SetPosition(index, {9, 9, 9});
        EXPECT_EQ(line->GetPosition(index), glm::vec3(0));
    }
    EXPECT_THAT(line->positions(), ElementsAre(glm::vec3(1, 2, 3)));
    EXPECT_EQ(log().Count("Line 'Preview': point 1 is out of range; it has 1 points."), 2);
    EXPECT_EQ(log().Count("Line 'Preview': point -1 is out of range"), 2);
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransform) {
    line->transform()->SetPosition({10, 0, 0});
    line->transform()->SetEulerAngles({0, 90, 0});  // local +z points along world +x
    line->SetPositions({{0, 0, 0}, {0, 0, 2}});
    // In world space, the mode in force until changed below, the transform has no effect.
    EXPECT_THAT(line->WorldPositions(), ElementsAre(glm::vec3(0), glm::vec3(0, 0, 2)));
    line->useWorldSpace = false;
    const auto world = line->WorldPositions();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_NEAR(glm::distance(world[0], glm::vec3(10, 0, 0)), 0, 1e-5);
    // Local (0, 0, 2) turns to (2, 0, 0), and the position adds 10.
    EXPECT_NEAR(glm::distance(world[1], glm::vec3(12, 0, 0)), 0, 1e-5);
}

}  // namespace
