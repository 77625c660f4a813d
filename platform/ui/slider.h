#pragma once
// A value between a minimum and a maximum, set by pressing on the slider's track (its own
// rectangle) and dragging along it.
#include "platform/core/object.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class UIRect;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    // Optional visuals, kept in step with the value through their anchors: the fill spans the
    // track up to the value, the handle sits at it.
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;
    // Called with the new value whenever it changes, not when it is set to what it was.
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-applies them to the value (and notifies a change).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return value_; }
    // Clamped to the range and, with wholeNumbers, rounded to the nearest integer.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

  private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void SetFromPointer(glm::vec2 position);
    void UpdateVisuals();

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
};

}  // namespace engine::ui
