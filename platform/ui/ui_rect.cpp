/*
 * Computes screen rectangles from anchors, pivots and offsets. ScreenRectOf finds the canvas scale
 * once, then recurses up to a root canvas or the top of the hierarchy and places each UIRect in
 * its parent's rectangle on the way back down. Nothing is cached, so a result reflects the anchors
 * as they are at the call, at the cost of a walk through the ancestors.
 */
#include "platform/ui/ui_rect.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace engine::ui {
namespace {

Rect RectWithScale(const GameObject* object, float scale) {
    // A root canvas ends the recursion, whatever lies above it.
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->pixelRect();
    const Transform* parent = object->transform()->parent();
    const Rect parentRect = parent ? RectWithScale(parent->gameObject(), scale)
                                   : Rect{0, 0, static_cast<float>(Screen::width()),
                                          static_cast<float>(Screen::height())};
    if (auto* rect = object->GetComponent<UIRect>()) return rect->RectIn(parentRect, scale);
    return parentRect;
}

struct AnchorSpan {
    glm::vec2 min, max, pivot;
};

// Equal min and max on an axis pin it, 0 and 1 stretch it. The pivot lies at the pinned point, or
// halfway along a stretched axis.
AnchorSpan SpanOf(Anchor anchor) {
    switch (anchor) {
        case Anchor::TopLeft:
            return {{0, 1}, {0, 1}, {0, 1}};
        case Anchor::Top:
            return {{.5f, 1}, {.5f, 1}, {.5f, 1}};
        case Anchor::TopRight:
            return {{1, 1}, {1, 1}, {1, 1}};
        case Anchor::Left:
            return {{0, .5f}, {0, .5f}, {0, .5f}};
        case Anchor::Center:
            return {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}};
        case Anchor::Right:
            return {{1, .5f}, {1, .5f}, {1, .5f}};
        case Anchor::BottomLeft:
            return {{0, 0}, {0, 0}, {0, 0}};
        case Anchor::Bottom:
            return {{.5f, 0}, {.5f, 0}, {.5f, 0}};
        case Anchor::BottomRight:
            return {{1, 0}, {1, 0}, {1, 0}};
        case Anchor::TopStretch:
            return {{0, 1}, {1, 1}, {.5f, 1}};
        case Anchor::MiddleStretch:
            return {{0, .5f}, {1, .5f}, {.5f, .5f}};
        case Anchor::BottomStretch:
            return {{0, 0}, {1, 0}, {.5f, 0}};
        case Anchor::LeftStretch:
            return {{0, 0}, {0, 1}, {0, .5f}};
        case Anchor::CenterStretch:
            return {{.5f, 0}, {.5f, 1}, {.5f, .5f}};
        case Anchor::RightStretch:
            return {{1, 0}, {1, 1}, {1, .5f}};
        case Anchor::Stretch:
            break;
    }
    return {{0, 0}, {1, 1}, {.5f, .5f}};
}

}  // namespace

// With left 10 and right 30 in a parent 200 wide, the size is -40 and the offset -10. RectIn then
// gives a width of 160 centred at 90, so the rectangle runs from 10 to 170.
Layout Inset(const Insets& m) {
    // Centred on the stretched span, so the offset is half the difference of opposite margins.
    return {Anchor::Stretch,
            {0.f - (m.left + m.right), 0.f - (m.bottom + m.top)},  // 0 - 0 is +0, -(0) is not
            {(m.left - m.right) / 2, (m.bottom - m.top) / 2}};
}

void UIRect::Place(const Layout& layout) {
    const AnchorSpan span = SpanOf(layout.anchor);
    anchorMin = span.min;
    anchorMax = span.max;
    pivot = span.pivot;
    anchoredPosition = layout.offset;
    sizeDelta = layout.size;
}

// The pivot is left alone: with no offset or extra size it cancels out in RectIn.
void UIRect::StretchToParent() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {0.f, 0.f};
    sizeDelta = {0.f, 0.f};
}

// Anchors scale with the parent's pixels, while sizeDelta and anchoredPosition are multiplied by
// scale. For TopRight, size 100x50 and offset (-10, -10) in an 800x600 parent at scale 2, the size
// is 200x100, the pivot lands at (780, 580) and the corner at (580, 480).
Rect UIRect::RectIn(const Rect& parent, float scale) const {
    const glm::vec2 lo = parent.min() + parent.size() * anchorMin;
    const glm::vec2 hi = parent.min() + parent.size() * anchorMax;
    const glm::vec2 size = (hi - lo) + sizeDelta * scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
    const glm::vec2 corner = pivotAt - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

Rect UIRect::ScreenRect() const {
    return ScreenRectOf(gameObject());
}

Rect ScreenRectOf(const GameObject* object) {
    // A null object gives an empty rectangle at the origin.
    if (!object) return {};
    return RectWithScale(object, ScaleFactorOf(object));
}

float ScaleFactorOf(const GameObject* object) {
    const Canvas* outermost = nullptr;
    // Walks to the very top without stopping, so the last canvas found is the outermost and nested
    // ones do not count.
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) outermost = c;
    return outermost ? outermost->scaleFactor() : 1.f;
}

}  // namespace engine::ui
