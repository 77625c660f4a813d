/*
 * Turns the canvas hierarchy into an ordered walk of objects with their screen rectangles. VisitUI
 * picks the active root canvases, sorts them and hands each one's full-screen rectangle and scale
 * to VisitTree, which places the children recursively. CollectDrawList is built on that walk and
 * keeps the enabled graphics.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_rect.h"

namespace engine::ui {
namespace {

void VisitTree(GameObject* object, const Rect& rect, float scale,
               const std::function<void(GameObject*, const Rect&)>& visit) {
    visit(object, rect);
    for (Transform* child : object->transform()->children()) {
        GameObject* o = child->gameObject();
        if (!o->activeInHierarchy()) continue;
        if (auto* nested = o->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        // Without a UIRect the object passes its parent's rectangle on unchanged, so plain
        // grouping objects do not disturb the layout below them.
        const UIRect* placement = o->GetComponent<UIRect>();
        VisitTree(o, placement ? placement->RectIn(rect, scale) : rect, scale, visit);
    }
}

}  // namespace

float Canvas::scaleFactor() const {
    if (const Canvas* root = rootCanvas(); root != this) return root->scaleFactor();
    const double w = Screen::width(), h = Screen::height();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    const double logW = std::log2(w / referenceResolution.x);
    const double logH = std::log2(h / referenceResolution.y);
    const double match = std::clamp(static_cast<double>(matchWidthOrHeight), 0.0, 1.0);
    // With a reference of 540x960, a screen of 1080x960 and a match of 0.5, the logs are 1 and 0,
    // the blend is 0.5 and the scale is about 1.41.
    return static_cast<float>(std::exp2(logW + (logH - logW) * match));
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Climbs to the top instead of stopping at the first hit, so root ends as the outermost
    // canvas. Its enabled state is not looked at, so canvases below a disabled one do not become
    // roots themselves.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

glm::vec2 Canvas::size() const {
    return pixelRect().size() / scaleFactor();
}

void VisitUI(const std::function<void(GameObject*, const Rect&)>& visit) {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : roots) VisitTree(c->gameObject(), c->pixelRect(), c->scaleFactor(), visit);
}

std::vector<DrawItem> CollectDrawList() {
    std::vector<DrawItem> items;
    VisitUI([&](GameObject* object, const Rect& rect) {
        for (Graphic* g : object->GetComponents<Graphic>())
            if (g->enabled()) items.push_back({g, rect});
    });
    return items;
}

}  // namespace engine::ui
