#pragma once
// Pointer events of the UI and the interfaces a behaviour implements to receive them.
//
// An event goes to every enabled handler on the first object, starting at the one under the
// pointer at the press and walking up its parents, that has a handler of that kind.
#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;              // 0: the primary pointer
    glm::vec2 position{0.f};        // screen pixels, origin bottom-left
    glm::vec2 delta{0.f};           // movement since the last frame
    glm::vec2 pressPosition{0.f};   // where the press began
    bool dragging = false;          // from the beginning of a drag through its end
    bool eligibleForClick = false;  // cleared when a drag takes the press elsewhere
    // A potential-drag handler may clear this to have dragging start with the first movement.
    bool useDragThreshold = true;
    // Valid while the event is delivered.
    GameObject* pointerPressRaycast = nullptr;  // what was under the pointer at the press
    GameObject* pointerPress = nullptr;         // the object that took the press
    GameObject* pointerDrag = nullptr;          // the object that gets the drag events
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Press and release on the same object.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Sent at the press to the object that would get the drag, before any drag begins.
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine::ui
