#pragma once
// Placement of a UI object inside its parent's rectangle.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Where a rectangle hangs in its parent: pinned to a corner, an edge's middle or the centre, or
// stretched with the parent along one axis (at the top, middle or bottom; left, centre or
// right) or both. The pivot sits at the same spot, so a size grows away from the edge.
enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    TopStretch,     // the parent's width, along its top
    MiddleStretch,  // the parent's width, across its middle
    BottomStretch,  // the parent's width, along its bottom
    LeftStretch,    // the parent's height, along its left side
    CenterStretch,  // the parent's height, down its centre
    RightStretch,   // the parent's height, along its right side
    Stretch,        // the whole parent
};

// A placement in canvas units. On a pinned axis size is the extent; on a stretched axis it is
// added to the parent's extent (0 fills it, -2m leaves a margin m on both sides). offset moves
// the rectangle from its anchor, x to the right and y up.
struct Layout {
    Anchor anchor = Anchor::Center;
    glm::vec2 size{100.f, 100.f};
    glm::vec2 offset{0.f, 0.f};
};

// Fills the parent but for the given margins.
Layout Inset(const Insets& margins);
inline Layout Inset(float margin) {
    return Inset(Insets::All(margin));
}

// The anchors are fractions of the parent's rectangle (min = max pins a point, min < max
// stretches), the pivot a fraction of this rectangle. anchoredPosition moves the pivot away
// from the anchors' reference point (the anchors interpolated at the pivot); sizeDelta is the
// size beyond the anchors' span. Both are in canvas units, scaled by the canvas' scale factor.
// Transform rotation and scale do not apply: UI rectangles stay axis-aligned.
class UIRect : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // Sets anchors, pivot, position and size at once.
    void Place(const Layout& layout);
    void Place(Anchor anchor, glm::vec2 size, glm::vec2 offset = {0.f, 0.f}) {
        Place(Layout{anchor, size, offset});
    }
    // Fills the parent: anchors at its corners, no offset, no extra size.
    void StretchToParent();
    Rect RectIn(const Rect& parentPixels, float scaleFactor) const;
    // In screen pixels.
    Rect ScreenRect() const;
};

// The rectangle in screen pixels of any object: a root canvas covers the screen; an object
// with a UIRect is placed in its parent's rectangle; one without takes its parent's (the
// screen when it has no parent).
Rect ScreenRectOf(const GameObject* object);
// The scale factor of the outermost canvas above the object (or on it); 1 outside canvases.
float ScaleFactorOf(const GameObject* object);

}  // namespace engine::ui
