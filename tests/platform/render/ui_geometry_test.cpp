#include "platform/render/ui_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/common.hpp>

using namespace engine;
using namespace engine::render;
using Fill = ui::Image::FillMethod;

namespace {

float Area(const std::vector<UIVertex>& t) {
    float area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 a = t[i + 1].position - t[i].position, b = t[i + 2].position - t[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

struct Bounds {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
Bounds BoundsOf(const std::vector<UIVertex>& t) {
    Bounds b;
    for (const UIVertex& v : t) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

const ui::Rect kRect{100, 200, 80, 40};

FillShape Filled(Fill method, int origin, float amount, bool clockwise = true) {
    return {ui::Image::Type::Filled, method, origin, clockwise, amount};
}

TEST(UIGeometryTest, LinearFillsCoverTheFractionFromTheirOrigin) {
    struct Case {
        FillShape fill;
        ui::Rect covered;
    };
    const Case cases[] = {
        {{ui::Image::Type::Simple, Fill::Horizontal, 0, true, 0.1f}, kRect},  // Simple ignores the amount
        {Filled(Fill::Horizontal, 0, 0.25f), {100, 200, 20, 40}},
        {Filled(Fill::Horizontal, 1, 0.25f), {160, 200, 20, 40}},
        {Filled(Fill::Vertical, 0, 0.5f), {100, 200, 80, 20}},
        {Filled(Fill::Vertical, 1, 0.5f), {100, 220, 80, 20}},
    };
    for (const Case& c : cases) {
        std::vector<UIVertex> out;
        AppendImage(out, kRect, c.fill, {1, 1, 1, 1});
        const Bounds b = BoundsOf(out);
        EXPECT_EQ(b.lo, c.covered.min());
        EXPECT_EQ(b.hi, glm::vec2(c.covered.xMax(), c.covered.yMax()));
        EXPECT_FLOAT_EQ(Area(out), c.covered.width * c.covered.height);
        // The texture is cut with the rectangle, not squeezed into it.
        for (const UIVertex& v : out) {
            EXPECT_FLOAT_EQ(v.uv.x, (v.position.x - kRect.x) / kRect.width);
            EXPECT_FLOAT_EQ(v.uv.y, (v.position.y - kRect.y) / kRect.height);
        }
    }
}

TEST(UIGeometryTest, NothingIsDrawnForAnEmptyFill) {
    for (Fill m : {Fill::Horizontal, Fill::Vertical, Fill::Radial360}) {
        std::vector<UIVertex> out;
        AppendImage(out, kRect, Filled(m, 0, 0.f), {1, 1, 1, 1});
        EXPECT_TRUE(out.empty());
    }
}

TEST(UIGeometryTest, RadialFillSweepsExactlyFromItsOrigin) {
    // Every eighth of a turn ends on a corner or an edge's middle, where the swept area is an
    // exact fraction of the rectangle.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.f})
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                std::vector<UIVertex> out;
                AppendImage(out, kRect, Filled(Fill::Radial360, origin, amount, clockwise), {1, 1, 1, 1});
                EXPECT_NEAR(Area(out), amount * kRect.width * kRect.height, 0.05f)
                    << "amount " << amount << " origin " << origin << " clockwise " << clockwise;
            }
    // A quarter clockwise from the bottom covers the lower left; anticlockwise the lower right.
    const glm::vec2 c = kRect.center();
    std::vector<UIVertex> cw, ccw;
    AppendImage(cw, kRect, Filled(Fill::Radial360, 0, 0.25f, true), {1, 1, 1, 1});
    AppendImage(ccw, kRect, Filled(Fill::Radial360, 0, 0.25f, false), {1, 1, 1, 1});
    EXPECT_EQ(BoundsOf(cw).hi, c);
    EXPECT_EQ(BoundsOf(cw).lo, kRect.min());
    EXPECT_EQ(BoundsOf(ccw).lo, glm::vec2(c.x, kRect.y));
    EXPECT_EQ(BoundsOf(ccw).hi, glm::vec2(kRect.xMax(), c.y));
    // A third of a turn from the right, anticlockwise, ends past the top's middle.
    std::vector<UIVertex> third;
    AppendImage(third, kRect, Filled(Fill::Radial360, 1, 1.f / 3, false), {1, 1, 1, 1});
    EXPECT_EQ(BoundsOf(third).hi.y, kRect.yMax());
    EXPECT_LT(BoundsOf(third).lo.x, c.x);
    EXPECT_EQ(BoundsOf(third).lo.y, c.y);
}

TEST(UIGeometryTest, QuadCarriesTheUvRectAndColour) {
    std::vector<UIVertex> out;
    AppendQuad(out, kRect, {0.25f, 0.5f, 0.5f, 0.5f}, {1, 0, 0, 0.5f});
    ASSERT_EQ(out.size(), 6u);
    for (const UIVertex& v : out) {
        const glm::vec2 f = (v.position - kRect.min()) / kRect.size();
        EXPECT_FLOAT_EQ(v.uv.x, 0.25f + 0.5f * f.x);
        EXPECT_FLOAT_EQ(v.uv.y, 0.5f + 0.5f * f.y);
        EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 0.5f));
    }
}

TEST(UIGeometryTest, TextIsPlacedByItsAnchorOnWholePixels) {
    const ui::Rect box{10, 20, 200, 100};
    const glm::vec2 size{51, 30};
    struct Case {
        ui::TextAnchor anchor;
        glm::vec2 at;
    };
    for (const Case& c : {Case{ui::TextAnchor::UpperLeft, {10, 90}}, Case{ui::TextAnchor::MiddleCenter, {85, 55}},
                          Case{ui::TextAnchor::LowerRight, {159, 20}}, Case{ui::TextAnchor::MiddleRight, {159, 55}},
                          Case{ui::TextAnchor::UpperCenter, {85, 90}}}) {
        const ui::Rect r = AlignText(box, size, c.anchor);
        EXPECT_EQ(r.min(), c.at) << static_cast<int>(c.anchor);
        EXPECT_EQ(r.size(), size);
    }
}

}  // namespace
