#pragma once
// Placement of a UI object inside its parent's rectangle.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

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
