#pragma once
// The root of a screen-space UI, and the walk over its objects in draw order.
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

// A root canvas covers the whole screen. UI placement is authored in units of the reference
// resolution and scaled to the screen by scaleFactor(). A canvas under another canvas is only
// a container (it takes the root's scale); disabling it hides its subtree.
class Canvas : public Behaviour {
  public:
    glm::vec2 referenceResolution{540.f, 960.f};
    // 0 follows the width ratio, 1 the height ratio; in between the two ratios are blended
    // logarithmically, so that 0.5 between a ratio of 2 and one of 0.5 gives 1.
    float matchWidthOrHeight = 0.f;
    // Among root canvases a higher order is drawn later, on top; ties go by creation order.
    int sortingOrder = 0;

    float scaleFactor() const;
    Rect pixelRect() const;  // the whole screen
    bool isRootCanvas() const;
    const Canvas* rootCanvas() const;
    // The screen's size in canvas units.
    glm::vec2 size() const;
};

// Visits every active object under the enabled root canvases, bottom first: root canvases by
// sortingOrder, then each canvas' hierarchy depth-first, a parent before its children and
// earlier siblings before later ones (later ones lie on top).
void VisitUI(const std::function<void(GameObject*, const Rect&)>& visit);

struct DrawItem {
    Graphic* graphic;
    Rect rect;  // screen pixels
};
// The enabled graphics on visited objects, in the order they are to be drawn.
std::vector<DrawItem> CollectDrawList();

}  // namespace engine::ui
