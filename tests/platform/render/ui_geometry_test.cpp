/*
 * Checks the triangles built for filled, plain and sliced images, and where a block of text goes
 * in its box. The Append functions add vertices to a list, three to a triangle, and the tests
 * judge that list by its area, its bounds and its texture coordinates, not by the order of the
 * corners. For sliced images Patches first turns the list back into rectangles, which relies on
 * six vertices in a row for each quad. Coordinates grow to the right and upwards.
 */
#include "platform/render/ui_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>
#include <vector>

using namespace engine;
using namespace engine::render;
using Fill = ui::Image::FillMethod;

namespace {

// Adds up half the cross product of each triangle's two edges. The absolute value makes the
// winding irrelevant, and triangles that overlap count twice, so a matching area also speaks
// against overlaps.
float Area(const std::vector<UIVertex>& t) {
    float area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 a = t[i + 1].position - t[i].position,
                        b = t[i + 2].position - t[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

struct Bounds {
    // Starts inside out, so the first vertex sets both corners; with no vertices lo stays above
    // hi.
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
    // With origin 0 the fill starts at the left or bottom, with 1 at the right or top: a quarter
    // of 80 is 20, so from the right it begins at 180 - 20 = 160.
    const Case cases[] = {
        {{ui::Image::Type::Simple, Fill::Horizontal, 0, true, 0.1f},
         kRect},  // Simple ignores the amount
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
            // A quarter fill from the left ends at x = 120 and must read u = 20 / 80 = 0.25 there;
            // a squeezed texture would give 1.
            EXPECT_FLOAT_EQ(v.uv.x, (v.position.x - kRect.x) / kRect.width);
            EXPECT_FLOAT_EQ(v.uv.y, (v.position.y - kRect.y) / kRect.height);
        }
    }
}

TEST(UIGeometryTest, NothingIsDrawnForAnEmptyFill) {
    for (Fill m : {Fill::Horizontal, Fill::Vertical, Fill::Radial360}) {
        std::vector<UIVertex> out;
        AppendImage(out, kRect, Filled(m, 0, 0.f), {1, 1, 1, 1});
        // Zero must give no vertices at all, not triangles without area.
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
                AppendImage(out, kRect, Filled(Fill::Radial360, origin, amount, clockwise),
                            {1, 1, 1, 1});
                // An eighth must cover 400 of the 3200 square units. A true 45 degrees from the
                // bottom's middle would cover only 200 in this 2 to 1 rectangle, so the turn is
                // measured as if the rectangle were square.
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
    // 90 degrees reaches the top's middle and the turn goes on to 120, short of the upper left
    // corner at 135, so nothing lies below the centre.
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
        // Across the quad u runs from 0.25 to 0.75 and v from 0.5 to 1.
        EXPECT_FLOAT_EQ(v.uv.x, 0.25f + 0.5f * f.x);
        EXPECT_FLOAT_EQ(v.uv.y, 0.5f + 0.5f * f.y);
        EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 0.5f));
    }
}

// The quads of a sliced image: screen rectangles and texture rectangles.
struct Patch {
    ui::Rect at, uv;
};
std::vector<Patch> Patches(const std::vector<UIVertex>& t) {
    std::vector<Patch> out;
    // Takes six vertices as one quad and rebuilds its two rectangles from the extremes, so the
    // order of corners within the six does not matter.
    for (size_t i = 0; i + 5 < t.size(); i += 6) {
        glm::vec2 lo{1e9f}, hi{-1e9f}, uvLo{1e9f}, uvHi{-1e9f};
        for (size_t k = i; k < i + 6; ++k) {
            lo = glm::min(lo, t[k].position);
            hi = glm::max(hi, t[k].position);
            uvLo = glm::min(uvLo, t[k].uv);
            uvHi = glm::max(uvHi, t[k].uv);
        }
        out.push_back({{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y},
                       {uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y}});
    }
    return out;
}

// A 96-pixel sprite with borders 24 left and right, 32 at the bottom, 16 at the top, drawn at
// half its size on a canvas of scale 2: on screen the borders keep those pixel sizes.
SliceShape Slice96(bool fillCenter = true) {
    ui::Image image;
    image.type = ui::Image::Type::Sliced;
    // Left, bottom, right, top, in sprite pixels. On screen each is multiplied by 0.5 * 2 = 1.
    image.border = {24, 32, 24, 16};
    image.borderScale = 0.5f;
    image.fillCenter = fillCenter;
    return SliceOf(image, {96, 96}, 2.f);
}

TEST(UIGeometryTest, SlicedCornersKeepTheirSizeWhileTheMiddleStretches) {
    for (const ui::Rect& rect : {ui::Rect{100, 200, 300, 150}, ui::Rect{10, 20, 60, 50}}) {
        SCOPED_TRACE(testing::Message() << rect.width << "x" << rect.height);
        std::vector<UIVertex> out;
        AppendSliced(out, rect, Slice96(), {1, 1, 1, 1});
        const std::vector<Patch> p = Patches(out);
        ASSERT_EQ(p.size(), 9u);  // bottom row first, left to right
        // The side borders take 24 + 24 and the lower and upper ones 32 + 16, both 48. The 60 x 50
        // rectangle leaves a middle of 12 x 2, just enough for nine patches.
        const float midW = rect.width - 48, midH = rect.height - 48;
        const ui::Rect screen[9] = {
            {rect.x, rect.y, 24, 32},
            {rect.x + 24, rect.y, midW, 32},
            {rect.xMax() - 24, rect.y, 24, 32},
            {rect.x, rect.y + 32, 24, midH},
            {rect.x + 24, rect.y + 32, midW, midH},
            {rect.xMax() - 24, rect.y + 32, 24, midH},
            {rect.x, rect.yMax() - 16, 24, 16},
            {rect.x + 24, rect.yMax() - 16, midW, 16},
            {rect.xMax() - 24, rect.yMax() - 16, 24, 16},
        };
        // In the texture every patch keeps the sprite's own proportions, at any rectangle.
        const float u0 = 24.f / 96, u1 = 72.f / 96, v0 = 32.f / 96, v1 = 80.f / 96;
        // The cuts come from the sprite's 96 pixels, so they are the same for both rectangles: v1
        // = (96 - 16) / 96 = 80 / 96.
        const ui::Rect uv[9] = {
            {0, 0, u0, v0},       {u0, 0, u1 - u0, v0},       {u1, 0, 1 - u1, v0},
            {0, v0, u0, v1 - v0}, {u0, v0, u1 - u0, v1 - v0}, {u1, v0, 1 - u1, v1 - v0},
            {0, v1, u0, 1 - v1},  {u0, v1, u1 - u0, 1 - v1},  {u1, v1, 1 - u1, 1 - v1},
        };
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(p[i].at, screen[i]) << "patch " << i;
            EXPECT_NEAR(p[i].uv.x, uv[i].x, 1e-6f) << "patch " << i;
            EXPECT_NEAR(p[i].uv.y, uv[i].y, 1e-6f) << "patch " << i;
            EXPECT_NEAR(p[i].uv.width, uv[i].width, 1e-6f) << "patch " << i;
            EXPECT_NEAR(p[i].uv.height, uv[i].height, 1e-6f) << "patch " << i;
        }
    }
}

TEST(UIGeometryTest, BordersLargerThanTheRectangleShrinkToMeet) {
    // 30 wide for 48 of borders: both sides shrink to 15 and the middle column goes. The height
    // fits and stays as it is.
    const ui::Rect rect{0, 0, 30, 100};
    std::vector<UIVertex> out;
    AppendSliced(out, rect, Slice96(), {1, 1, 1, 1});
    const std::vector<Patch> p = Patches(out);
    // Two columns by three rows: the middle column has no width and adds no quads.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].at, (ui::Rect{0, 0, 15, 32}));
    EXPECT_EQ(p[1].at, (ui::Rect{15, 0, 15, 32}));
    // The last patch is the upper right corner, which starts at 100 - 16 = 84.
    EXPECT_EQ(p[5].at, (ui::Rect{15, 84, 15, 16}));
    const Bounds b = BoundsOf(out);
    EXPECT_EQ(b.lo, rect.min());
    EXPECT_EQ(b.hi, glm::vec2(rect.xMax(), rect.yMax()));
    EXPECT_FLOAT_EQ(Area(out), 30 * 100);
    // Both ways too small: a 12 x 8 rectangle is all corners, in the borders' proportions.
    EXPECT_EQ(FitBorder({0, 0, 12, 8}, {24, 32, 24, 16}), (ui::Insets{6, 16.f / 3, 6, 8.f / 3}));
}

TEST(UIGeometryTest, SlicedFrameLeavesTheMiddleOut) {
    const ui::Rect rect{100, 200, 300, 150};
    std::vector<UIVertex> frame;
    AppendSliced(frame, rect, Slice96(false), {1, 1, 1, 1});
    EXPECT_EQ(Patches(frame).size(), 8u);
    // The hole is 252 x 102, so 45000 - 25704 = 19296 is left.
    EXPECT_FLOAT_EQ(Area(frame), 300 * 150 - (300 - 48) * (150 - 48));
}

TEST(UIGeometryTest, TextIsPlacedByItsAnchorOnWholePixels) {
    const ui::Rect box{10, 20, 200, 100};
    const glm::vec2 size{51, 30};
    struct Case {
        ui::TextAnchor anchor;
        glm::vec2 at;
    };
    for (const Case& c :
         {Case{ui::TextAnchor::UpperLeft, {10, 90}}, Case{ui::TextAnchor::MiddleCenter, {85, 55}},
          Case{ui::TextAnchor::LowerRight, {159, 20}}, Case{ui::TextAnchor::MiddleRight, {159, 55}},
          Case{ui::TextAnchor::UpperCenter, {85, 90}}}) {
        // Centred, x = 10 + (200 - 51) / 2 = 84.5, which goes to 85; a half pixel would blur the
        // glyphs. At the top, y = 20 + 100 - 30 = 90.
        const ui::Rect r = AlignText(box, size, c.anchor);
        EXPECT_EQ(r.min(), c.at) << static_cast<int>(c.anchor);
        EXPECT_EQ(r.size(), size);
    }
}

}  // namespace
