/*
 * Turns presses, drags and setter calls into a number within a range and mirrors it in the anchors
 * of an optional fill and handle. Every setter ends in Set, which clamps, stores, redraws and then
 * notifies. Pointer input becomes a fraction of the object's screen rectangle and joins that path
 * through SetNormalizedValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_rect.h"

namespace engine::ui {

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::Clamp(float value) const {
    // A NaN would stick (every comparison fails) and reach the mixer; take the minimum.
    if (std::isnan(value)) value = minValue_;
    // Sorted because std::clamp is undefined when low exceeds high, which can happen while a range
    // is set one end at a time.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    value = std::clamp(value, lo, hi);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Redrawn even for an unchanged value, since a new range moves its fraction. Listeners run
    // last, so value() already returns the new number to them.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_) return 0.f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue_ + (maxValue_ - minValue_) * fraction);
}

void Slider::Awake() {
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // The value follows the pointer from its first pixel of movement.
    data.useDragThreshold = false;
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(glm::vec2 position) {
    const Rect track = ScreenRectOf(gameObject());
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float length = horizontal ? track.width : track.height;
    // A rectangle without extent gives no fraction, so the value stays.
    if (length <= 0) return;
    float t = horizontal ? (position.x - track.x) / length : (position.y - track.y) / length;
    t = std::clamp(t, 0.f, 1.f);
    // Screen coordinates grow right and up, so the other two directions flip: a quarter of the way
    // from the left means 0.75 for RightToLeft.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (UIRect* fill = fillRect.Get()) {
        fill->anchorMin = {0.f, 0.f};
        fill->anchorMax = {1.f, 1.f};
        // Reversed, the fill grows from the far end: t = 0.25 spans 0.75 to 1.
        if (reversed)
            fill->anchorMin[axis] = 1.f - t;
        else
            fill->anchorMax[axis] = t;
    }
    if (UIRect* handle = handleRect.Get()) {
        handle->anchorMin = {0.f, 0.f};
        handle->anchorMax = {1.f, 1.f};
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.f - t : t;
    }
}

}  // namespace engine::ui
