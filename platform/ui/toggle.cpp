/*
 * Keeps an on/off state and its graphic in step, whether changed by a click or by code, and again
 * on enabling.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphics.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value) {
    if (isOn_ == value) return;
    // State and graphic are updated before listeners run.
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine::ui
