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

TEST(LineRibbonTest, EdgesAreMarkedAcrossAndPointsByTheirShareOfTheLength) {
    // Two segments of lengths 2 and 6, a repeated point between them dropped.
    const LineRibbon r =
        BuildLineRibbon({{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {6, 0, 2}}, {0, 30, 0}, kHalf);
    ASSERT_EQ(r.vertices.size(), 6u);
    ASSERT_EQ(r.across.size(), 6u);
    ASSERT_EQ(r.along.size(), 6u);
    const float share[] = {0, 0.25f, 1};
    for (size_t i = 0; i < 3; ++i) {
        // One vertex on each edge, the pair at the same share of the length.
        EXPECT_EQ(r.across[2 * i] * r.across[2 * i + 1], -1.f) << i;
        EXPECT_EQ(std::abs(r.across[2 * i]), 1.f) << i;
        EXPECT_NEAR(r.along[2 * i], share[i], 1e-6f) << i;
        EXPECT_EQ(r.along[2 * i], r.along[2 * i + 1]) << i;
    }
    // Every triangle spans both edges, so the smoothing runs across the whole band.
    for (size_t t = 0; t < r.indices.size(); t += 3) {
        const float a = r.across[r.indices[t]], b = r.across[r.indices[t + 1]],
                    c = r.across[r.indices[t + 2]];
        EXPECT_FALSE(a == b && b == c) << "triangle " << t / 3;
    }
}

TEST(LineRibbonTest, EndScaleTapersTheWidthAlongTheLength) {
    const glm::vec3 eye{0, 30, 0};
    const LineRibbon r = BuildLineRibbon({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}, eye, kHalf, 0.2f);
    const float widths[] = {0.5f, 0.5f * 0.6f, 0.5f * 0.2f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(r.vertices[2 * i], r.vertices[2 * i + 1]), widths[i], 1e-5f) << i;
    // The share of the length is handed to a width that wants it.
    const LineRibbon s = BuildLineRibbon({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}, eye,
                                         [](const glm::vec3&, float along) { return 1 + along; });
    EXPECT_NEAR(glm::distance(s.vertices[2], s.vertices[3]), 3.f, 1e-5f);
    EXPECT_NEAR(glm::distance(s.vertices[4], s.vertices[5]), 4.f, 1e-5f);
}

}  // namespace
