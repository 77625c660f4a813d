/*
 * Makes a new object, under the given parent or at the root, and sets up its canvas.
 */
#include "game/screens/screen_canvas.h"

#include "platform/ui/canvas.h"

namespace screens {

engine::GameObject* CreateScreenCanvas(const std::string& name, int sortingOrder,
                                       engine::GameObject* parent) {
    engine::GameObject* root =
        engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    root->SetLayer(5);
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = {540.f, 960.f};
    // Scales by height alone: a window 1920 high draws at twice the reference size.
    canvas->matchWidthOrHeight = 1.f;
    canvas->sortingOrder = sortingOrder;
    return root;
}

}  // namespace screens
