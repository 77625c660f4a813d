/*
 * Turns interface rectangles into a plain triangle list, appending to the caller's vertex vector.
 * Images go either through FillOf and AppendImage, which cut away the unfilled part, or through
 * SliceOf and AppendSliced, which build a nine-slice grid. Both cut position and texture
 * coordinates together, and AppendQuad writes each rectangular part. AlignText only places a box
 * and emits nothing. No state is kept between calls.
 */
#include "platform/render/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// f is a fraction of the rectangle and is applied to position and uv alike, so a partial shape
// shows the matching part of the picture.
UIVertex At(const ui::Rect& rect, glm::vec2 f, const ui::Rect& uv, const glm::vec4& color) {
    return {{rect.x + f.x * rect.width, rect.y + f.y * rect.height},
            {uv.x + f.x * uv.width, uv.y + f.y * uv.height},
            color};
}

// A point on the rectangle's border in the direction of `angle` (radians, counter-clockwise
// from +X) as seen from its centre, in fractions of the rectangle. Angles are taken in the
// rectangle's own square space, so a quarter turn always reaches the next edge's middle.
glm::vec2 BorderPoint(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component pushes the direction out to the square's edge: 0 degrees
    // gives (1, 0.5) and 45 degrees gives the corner (1, 1). m is never below about 0.7, so the
    // division is sound.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + 0.5f * d / m;
}

}  // namespace

void AppendQuad(std::vector<UIVertex>& out, const ui::Rect& rect, const ui::Rect& uv,
                const glm::vec4& color) {
    const UIVertex a = At(rect, {0, 0}, uv, color), b = At(rect, {1, 0}, uv, color);
    const UIVertex c = At(rect, {1, 1}, uv, color), d = At(rect, {0, 1}, uv, color);
    // Two triangles sharing the diagonal a-c, six vertices without an index buffer,
    // counter-clockwise for a rectangle of positive size.
    out.insert(out.end(), {a, b, c, a, c, d});
}

FillShape FillOf(const ui::Image& image) {
    return {image.type, image.fillMethod, image.fillOrigin, image.fillClockwise,
            image.fillAmount()};
}

void AppendImage(std::vector<UIVertex>& out, const ui::Rect& rect, const FillShape& fill,
                 const glm::vec4& color) {
    const ui::Rect full{0, 0, 1, 1};
    // Every type but Simple is cut by its fill method here, so a nine-slice image has to go
    // through AppendSliced instead.
    if (fill.type == ui::Image::Type::Simple) {
        AppendQuad(out, rect, full, color);
        return;
    }
    const float amount = std::clamp(fill.amount, 0.f, 1.f);
    if (amount <= 0) return;
    switch (fill.method) {
        case ui::Image::FillMethod::Horizontal: {
            // Origin 1 fills from the right: an amount of 0.25 starts at 0.75 and shows the
            // picture's last quarter, uncovered rather than squeezed.
            const float from = fill.origin == 1 ? 1 - amount : 0;
            AppendQuad(out, {rect.x + from * rect.width, rect.y, amount * rect.width, rect.height},
                       {from, 0, amount, 1}, color);
            return;
        }
        case ui::Image::FillMethod::Vertical: {
            // Origin 1 fills from the top downwards; any other value fills from the bottom up.
            const float from = fill.origin == 1 ? 1 - amount : 0;
            AppendQuad(out, {rect.x, rect.y + from * rect.height, rect.width, amount * rect.height},
                       {0, from, 1, amount}, color);
            return;
        }
        case ui::Image::FillMethod::Radial360: {
            // Origins bottom, right, top, left; clockwise on screen is a falling angle.
            static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
            const float start = kStart[std::clamp(fill.origin, 0, 3)];
            const float sweep = 2 * kPi * amount * (fill.clockwise ? -1.f : 1.f);
            // Every corner between the ends is a vertex; between corners the border is straight,
            // so the fan is exact.
            std::vector<float> angles{start};
            const float step = kPi / 4;
            const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            std::vector<float> corners;
            // Corners lie at odd multiples of 45 degrees, and k starts at the first one not below
            // lo. Clockwise from the top with an amount of 0.25, lo is 0 and hi is 90 degrees, so
            // only k = 1 is kept and the fan runs 90, 45, 0. A corner equal to either end is left
            // out, as it would add an empty triangle.
            for (float k = std::ceil((lo - step) / (2 * step)) * 2 + 1; k * step < hi; k += 2)
                if (k * step > lo) corners.push_back(k * step);
            // Corners were collected in rising order; a clockwise fan needs them falling, so that
            // neighbours in the list are neighbours on the border.
            if (!fill.clockwise)
                angles.insert(angles.end(), corners.begin(), corners.end());
            else
                angles.insert(angles.end(), corners.rbegin(), corners.rend());
            angles.push_back(start + sweep);
            const UIVertex centre = At(rect, {0.5f, 0.5f}, full, color);
            // Clockwise fills wind their triangles the opposite way to AppendQuad, so culling back
            // faces would lose them.
            for (size_t i = 0; i + 1 < angles.size(); ++i)
                out.insert(out.end(), {centre, At(rect, BorderPoint(angles[i]), full, color),
                                       At(rect, BorderPoint(angles[i + 1]), full, color)});
            return;
        }
    }
}

// The canvas scale affects only the screen border, never the texture one. A 12 pixel border on a
// 48 pixel sprite, with borderScale 1 and canvasScale 2, is 24 pixels on screen and 0.25 of the
// texture.
SliceShape SliceOf(const ui::Image& image, glm::vec2 spriteSize, float canvasScale) {
    const auto positive = [](float v) { return std::max(v, 0.f); };
    const ui::Insets b{positive(image.border.left), positive(image.border.bottom),
                       positive(image.border.right), positive(image.border.top)};
    const float s = positive(image.borderScale) * canvasScale;
    // At least one texel each way, so the divisions below cannot be by zero.
    const glm::vec2 texels = glm::max(spriteSize, glm::vec2(1.f));
    SliceShape shape;
    shape.border = {b.left * s, b.bottom * s, b.right * s, b.top * s};
    // Borders larger than the sprite (or than the 1x1 white of a plain image) take all of it.
    shape.uvBorder = FitBorder({0, 0, 1, 1}, {b.left / texels.x, b.bottom / texels.y,
                                              b.right / texels.x, b.top / texels.y});
    shape.fillCenter = image.fillCenter;
    return shape;
}

ui::Insets FitBorder(const ui::Rect& rect, const ui::Insets& border) {
    ui::Insets b = border;
    const float w = b.left + b.right, h = b.bottom + b.top;
    // Left 30 and right 10 in a width of 20 give k = 0.5, hence 15 and 5. A negative width counts
    // as zero, and the w > 0 test keeps a missing border from dividing by zero.
    if (w > rect.width && w > 0) {
        const float k = std::max(rect.width, 0.f) / w;
        b.left *= k;
        b.right *= k;
    }
    if (h > rect.height && h > 0) {
        const float k = std::max(rect.height, 0.f) / h;
        b.bottom *= k;
        b.top *= k;
    }
    return b;
}

void AppendSliced(std::vector<UIVertex>& out, const ui::Rect& rect, const SliceShape& shape,
                  const glm::vec4& color) {
    // Only the screen border is fitted again here. The texture border keeps its size, so in a
    // small rectangle the corners are shown whole but squeezed.
    const ui::Insets b = FitBorder(rect, shape.border);
    const ui::Insets& t = shape.uvBorder;
    // Column and row edges on screen and in the texture.
    const float xs[4] = {rect.x, rect.x + b.left, rect.xMax() - b.right, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b.bottom, rect.yMax() - b.top, rect.yMax()};
    // us and vs pair with xs and ys by index: cell (col, row) spans entries col to col + 1 and row
    // to row + 1 in both.
    const float us[4] = {0, t.left, 1 - t.right, 1};
    const float vs[4] = {0, t.bottom, 1 - t.top, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !shape.fillCenter) continue;
            const ui::Rect r{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Only the size on screen decides; a cell whose texture part has no extent is still
            // drawn.
            if (r.width <= 0 || r.height <= 0) continue;
            AppendQuad(out, r, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]},
                       color);
        }
}

ui::Rect AlignText(const ui::Rect& box, glm::vec2 size, ui::TextAnchor alignment) {
    // Relies on TextAnchor being numbered row by row from the upper left. Value 5 gives column 2,
    // row 1: right-aligned at middle height.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // row 0 is the upper row
    // The column takes 0, half or all of the free space: a 40 wide text in a 100 wide box starts
    // at 0, 30 or 60. Text wider than its box makes that space negative, so centred text sticks
    // out equally on both sides.
    const float x = box.x + (box.width - size.x) * 0.5f * static_cast<float>(column);
    const float y = box.y + (box.height - size.y) * 0.5f * static_cast<float>(2 - row);
    // Only the position is rounded; the size is returned as given.
    return {std::round(x), std::round(y), size.x, size.y};
}

}  // namespace engine::render
