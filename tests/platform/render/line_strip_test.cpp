#include "platform/render/line_strip.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace engine::render;

namespace {

const auto kHalf = [](const glm::vec3&) { return 0.25f; };

TEST(LineRibbonTest, StraightSegmentIsABandAcrossTheLineOfSight) {
    // Seen from above, a line along +Z spreads along X.
    const LineRibbon r = BuildLineRibbon({{0, 0, 0}, {0, 0, 10}}, {0, 20, 5}, kHalf);
    ASSERT_EQ(r.vertices.size(), 4u);
    ASSERT_EQ(r.indices.size(), 6u);
    for (const glm::vec3& v : r.vertices) {
        EXPECT_NEAR(std::abs(v.x), 0.25f, 1e-5f);
        EXPECT_NEAR(v.y, 0.f, 1e-5f);
    }
    EXPECT_NEAR(glm::distance(r.vertices[0], r.vertices[1]), 0.5f, 1e-5f);
}

TEST(LineRibbonTest, JoinsKeepTheWidthAndSharpTurnsAreCapped) {
    const glm::vec3 eye{0, 50, 0};
    // A right-angle bounce: the mitre corner lies √2 half-widths from the bend.
    LineRibbon r = BuildLineRibbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, eye, kHalf);
    ASSERT_EQ(r.vertices.size(), 6u);
    EXPECT_EQ(r.indices.size(), 12u);
    EXPECT_NEAR(glm::distance(r.vertices[2], glm::vec3(0, 0, 10)), 0.25f * std::sqrt(2.f), 1e-4f);
    // Doubling back: the mitre would be endless; it stays within two half-widths.
    r = BuildLineRibbon({{0, 0, 0}, {0, 0, 10}, {0.1f, 0, 0}}, eye, kHalf);
    EXPECT_LE(glm::distance(r.vertices[2], glm::vec3(0, 0, 10)), 0.5f + 1e-4f);
}

TEST(LineRibbonTest, RepeatedAndTooFewPointsGiveNoGapsOrNothing) {
    EXPECT_TRUE(BuildLineRibbon({{1, 1, 1}}, {0, 9, 0}, kHalf).indices.empty());
    EXPECT_TRUE(BuildLineRibbon({{1, 1, 1}, {1, 1, 1}}, {0, 9, 0}, kHalf).indices.empty());
    const LineRibbon r = BuildLineRibbon({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}}, {0, 9, 0}, kHalf);
    EXPECT_EQ(r.indices.size(), 6u);
    for (const glm::vec3& v : r.vertices) EXPECT_FALSE(std::isnan(v.x));
}

TEST(LineRibbonTest, WidthFollowsThePerPointHalfWidth) {
    const LineRibbon r = BuildLineRibbon({{0, 0, 0}, {0, 0, 10}}, {0, 20, 0},
                                         [](const glm::vec3& p) { return 0.1f + p.z / 10; });
    EXPECT_NEAR(glm::distance(r.vertices[0], r.vertices[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::distance(r.vertices[2], r.vertices[3]), 2.2f, 1e-5f);
}

}  // namespace
