#pragma once
// Turns the primary pointer into UI events: pointer down, up and click, and drag begin, drag
// and drag end, delivered to the handlers (event_handlers.h) of the widget under the pointer.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One per scene. Events are dispatched in the input phase, right after Input has applied the
// frame's pointer state, so every handler runs before any Update of that frame.
//
// - Press: pointer down to the first down handler on the object under the pointer or its
//   parents; the drag target (first object with a drag handler) is chosen then too.
// - Release: pointer up to the first up handler found at the press; click when the first click
//   handler under the release is the object that took the press; then drag end.
// - Movement while pressed: once the pointer is pixelDragThreshold pixels from the press (or at
//   the first movement when the target turned the threshold off), drag begins, and each frame
//   with movement sends drag (the frame that begins also sends drag). A drag that goes to
//   another object than the pressed one releases that object early and cancels its click.
//
// With several event systems enabled only the first handles the pointer. Disabling it during a
// press drops the press without further events.
class EventSystem : public Behaviour {
  public:
    int pixelDragThreshold = 10;

    static EventSystem* current();
    // The pointer is over a UI raycast target.
    static bool IsPointerOverGameObject();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Process();
    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);
    void Fill(PointerEventData& data) const;

    uint64_t listener_ = 0;
    bool pressing_ = false;
    PointerEventData data_;
    Ref<GameObject> pressRaycast_;
    Ref<GameObject> downTarget_;
    Ref<GameObject> upTarget_;
    Ref<GameObject> pressTarget_;  // took the press: the down target, else the click target
    Ref<GameObject> dragTarget_;
};

// True when an enabled graphic with raycastTarget set is on the object, or, on an object
// without any graphic, an enabled selectable (a button with nothing drawn is still pressable).
bool IsRaycastTarget(const GameObject* object);
// The top-most raycast target under a screen position, or nullptr.
GameObject* RaycastUI(glm::vec2 screenPosition);
// Every raycast target under the position, top-most first.
std::vector<GameObject*> RaycastAllUI(glm::vec2 screenPosition);

}  // namespace engine::ui
