#pragma once
// The UI pass as plain triangles: widget rectangles, fills and text boxes in screen pixels
// (origin bottom-left), independent of GL so that the shapes can be checked headless.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/ui/ui_types.h"

namespace engine::render {

struct UIVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;        // texture fractions, v up from the bottom of the image
    glm::vec4 color;
    float page = 0;  // which texture: 0 the batch's own, 1 the text atlas
};

// Appends the triangles of a rectangle showing the part `uv` of a texture (or a plain colour).
void AppendQuad(std::vector<UIVertex>& out, const ui::Rect& rect, const ui::Rect& uv,
                const glm::vec4& color);

struct FillShape {
    ui::Image::Type type = ui::Image::Type::Simple;
    ui::Image::FillMethod method = ui::Image::FillMethod::Horizontal;
    int origin = 0;
    bool clockwise = true;
    float amount = 1;
};
FillShape FillOf(const ui::Image& image);

// Appends the visible part of an image: the whole rectangle when Simple, otherwise the filled
// fraction (a strip for Horizontal and Vertical, a pie slice around the centre for Radial360).
void AppendImage(std::vector<UIVertex>& out, const ui::Rect& rect, const FillShape& fill,
                 const glm::vec4& color);

struct SliceShape {
    ui::Insets border;    // screen pixels, as authored (FitBorder shrinks them to the rectangle)
    ui::Insets uvBorder;  // the same borders in fractions of the texture
    bool fillCenter = true;
};
// The nine-slice shape of a Sliced image whose sprite is spriteSize pixels, on a canvas of the
// given scale factor.
SliceShape SliceOf(const ui::Image& image, glm::vec2 spriteSize, float canvasScale);
// Borders that together exceed the rectangle's width (or height) shrink, both sides of that
// axis by the same factor, until they meet.
ui::Insets FitBorder(const ui::Rect& rect, const ui::Insets& border);
// Appends up to nine quads: corners at the (fitted) border size, edges stretched along their
// side, the middle stretched both ways (left out without fillCenter). Empty rows and columns
// are skipped.
void AppendSliced(std::vector<UIVertex>& out, const ui::Rect& rect, const SliceShape& shape,
                  const glm::vec4& color);

// Where a block of text of `size` pixels sits inside its box for an alignment. Whole pixels, so
// that glyphs are not resampled.
ui::Rect AlignText(const ui::Rect& box, glm::vec2 size, ui::TextAnchor alignment);

}  // namespace engine::render
