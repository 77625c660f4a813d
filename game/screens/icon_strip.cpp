/*
 * Repositions the strip's active children on each late update, working from a fresh list each
 * time, so showing or hiding a child needs no call.
 */
#include "game/screens/icon_strip.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_rect.h"

namespace screens {

void IconStrip::Arrange() {
    std::vector<engine::ui::UIRect*> shown;
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* o = child->gameObject();
        if (!o->activeSelf()) continue;
        if (auto* rect = o->GetComponent<engine::ui::UIRect>()) shown.push_back(rect);
    }
    // With nothing shown, size() - 1 below would wrap, being unsigned.
    if (shown.empty()) return;
    // From the left, or from the top down.
    const float first = -spacing * static_cast<float>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Three children at spacing 80 land on -80, 0 and 80.
        const float at = first + spacing * static_cast<float>(i);
        shown[i]->anchoredPosition = vertical ? glm::vec2{0, -at} : glm::vec2{at, 0};
    }
}

}  // namespace screens
