/*
 * Turns the primary pointer's state in each frame into handler calls on UI objects. Enabled
 * systems share one list and register Process as an input listener, but only the front one acts.
 * Press picks the down, up, click and drag targets from one raycast; Move and Release keep using
 * them even after the pointer has left them. A handler may disable this system during a call,
 * which clears pressing_, so the flag is tested again between sends.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/selectable.h"

namespace engine::ui {
namespace {

std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// A component that is not a Behaviour has no enabled state to ask for, so it receives whenever its
// object is active in the hierarchy.
bool Receives(const Component* c) {
    if (!IsAlive(c)) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

template <class Handler>
bool HasHandler(const GameObject* object) {
    for (auto& c : object->components())
        if (dynamic_cast<Handler*>(c.get()) && Receives(c.get())) return true;
    return false;
}

bool HasDragHandler(const GameObject* object) {
    return HasHandler<IBeginDragHandler>(object) || HasHandler<IDragHandler>(object) ||
           HasHandler<IEndDragHandler>(object);
}

template <class Pred>
GameObject* FirstUp(GameObject* from, Pred pred) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        if (pred(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class Handler>
GameObject* FindHandlerObject(GameObject* from) {
    return FirstUp(from, [](const GameObject* o) { return HasHandler<Handler>(o); });
}

// Every receiving handler on the object; a handler may deactivate the others, so each is
// checked right before its call.
template <class Handler, class Call>
void Send(const Ref<GameObject>& target, Call call) {
    GameObject* object = target.Get();
    if (!object) return;
    // The list is copied because a handler may add or remove components while the loop runs.
    const auto components = object->components();
    for (auto& c : components)
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && Receives(c.get())) call(*h);
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = Enabled();
    return systems.empty() ? nullptr : systems.front();
}

bool EventSystem::IsPointerOverGameObject() {
    return RaycastUI(Input::mousePosition()) != nullptr;
}

void EventSystem::OnEnable() {
    auto& systems = Enabled();
    if (!systems.empty())
        Log::Warning("There are two event systems ('" + systems.front()->name() + "' and '" +
                     name() + "'); only the first handles the pointer.");
    // The order of enabling decides who handles the pointer: when the front system is disabled,
    // the next in the list becomes current.
    systems.push_back(this);
    listener_ = Input::AddFrameListener([this] { Process(); });
}

void EventSystem::OnDisable() {
    auto& systems = Enabled();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    Input::RemoveFrameListener(listener_);
    listener_ = 0;
    // Abandons a press in progress without sending an up or end-drag event; Process then ignores
    // the pointer until the next press.
    pressing_ = false;
}

void EventSystem::Fill(PointerEventData& data) const {
    data.pointerPressRaycast = pressRaycast_.Get();
    data.pointerPress = pressTarget_.Get();
    data.pointerDrag = dragTarget_.Get();
}

void EventSystem::Process() {
    if (current() != this || !isActiveAndEnabled()) return;
    const glm::vec2 position = Input::mousePosition();
    // Input gives a press or a release a frame of its own, so a press frame has nothing else.
    if (Input::GetMouseButtonDown(0)) {
        Press(position);
        return;
    }
    if (!pressing_) return;
    // Move runs before Release, so if the release frame brings a new position, the drag sees it
    // before its end is sent.
    if (position != data_.position) Move(position);
    if (pressing_ && Input::GetMouseButtonUp(0)) Release(position);
}

void EventSystem::Press(glm::vec2 position) {
    data_ = {};
    data_.position = data_.pressPosition = position;
    data_.eligibleForClick = true;
    pressing_ = true;

    GameObject* hit = RaycastUI(position);
    pressRaycast_.Reset(hit);
    downTarget_.Reset(FindHandlerObject<IPointerDownHandler>(hit));
    upTarget_.Reset(FindHandlerObject<IPointerUpHandler>(hit));
    GameObject* press = downTarget_.Get();
    // The object that takes the down event wins; a click handler is looked for only when nothing
    // up the chain takes it. Release compares its own click handler with this target.
    if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
    pressTarget_.Reset(press);
    dragTarget_.Reset(FirstUp(hit, HasDragHandler));
    Fill(data_);

    Send<IInitializePotentialDragHandler>(dragTarget_,
                                          [&](auto& h) { h.OnInitializePotentialDrag(data_); });
    Send<IPointerDownHandler>(downTarget_, [&](auto& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(glm::vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    if (!dragTarget_) return;
    if (!data_.dragging) {
        const glm::vec2 away = position - data_.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths save a square root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (data_.useDragThreshold && away.x * away.x + away.y * away.y < threshold * threshold)
            return;
        // The drag belongs to another object than the press, as with a button inside a scrolling
        // list, so the press ends with an up event now and can no longer become a click. Resetting
        // upTarget_ keeps Release from sending a second up. When both are the same object, the
        // press stays eligible for a click.
        if (pressTarget_ && pressTarget_ != dragTarget_) {
            Send<IPointerUpHandler>(upTarget_, [&](auto& h) { h.OnPointerUp(data_); });
            if (!pressing_) return;
            upTarget_.Reset();
            pressTarget_.Reset();
            data_.eligibleForClick = false;
            Fill(data_);
        }
        data_.dragging = true;
        Send<IBeginDragHandler>(dragTarget_, [&](auto& h) { h.OnBeginDrag(data_); });
        if (!pressing_) return;
    }
    Send<IDragHandler>(dragTarget_, [&](auto& h) { h.OnDrag(data_); });
}

void EventSystem::Release(glm::vec2 position) {
    data_.position = position;
    Send<IPointerUpHandler>(upTarget_, [&](auto& h) { h.OnPointerUp(data_); });
    if (!pressing_) return;
    if (data_.eligibleForClick && pressTarget_) {
        // Searches again from what lies under the pointer now: letting go elsewhere gives no
        // click, while sliding between two children of one button still does.
        GameObject* under = FindHandlerObject<IPointerClickHandler>(RaycastUI(position));
        if (under && pressTarget_ == under)
            Send<IPointerClickHandler>(pressTarget_, [&](auto& h) { h.OnPointerClick(data_); });
        if (!pressing_) return;
    }
    // The end of the drag follows the up and click events, and dragging stays true until all of
    // them are delivered.
    if (data_.dragging) Send<IEndDragHandler>(dragTarget_, [&](auto& h) { h.OnEndDrag(data_); });
    pressing_ = false;
    data_.dragging = false;
}

bool IsRaycastTarget(const GameObject* object) {
    bool anyGraphic = false;
    for (auto& c : object->components()) {
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && !g->IsDestroyed()) {
            anyGraphic = true;
            if (g->enabled() && g->raycastTarget) return true;
        }
    }
    // An object with graphics is decided by them alone, so turning off raycastTarget on all of
    // them lets the pointer through even if it has a Selectable. The fallback below serves objects
    // without a graphic.
    if (anyGraphic) return false;
    for (auto& c : object->components())
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->isActiveAndEnabled())
            return true;
    return false;
}

std::vector<GameObject*> RaycastAllUI(glm::vec2 position) {
    std::vector<GameObject*> hits;
    VisitUI([&](GameObject* object, const Rect& rect) {
        if (rect.Contains(position) && IsRaycastTarget(object)) hits.push_back(object);
    });
    // VisitUI goes bottom first, so reversing puts the topmost hit at the front, where RaycastUI
    // takes it.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* RaycastUI(glm::vec2 position) {
    auto hits = RaycastAllUI(position);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine::ui
