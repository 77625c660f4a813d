/*
 * Derives the widget's look from two flags, interactable_ and pressed_. Pointer events and
 * SetInteractable change the flags and then call ApplyTint, which writes the matching colour into
 * the target graphic's tint.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

namespace engine::ui {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Otherwise a widget switched off during a press would look pressed when switched on again.
    if (!value) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Selectable::State Selectable::currentState() const {
    if (!interactable_) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

Graphic* Selectable::TintTarget() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Set directly, because ApplyTint would choose the disabled colour for a widget that is not
    // interactable.
    if (Graphic* g = TintTarget()) g->tint = colors.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Done without an IsInteractable check, so a release always ends the pressed state.
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = TintTarget();
    if (!g) return;
    switch (currentState()) {
        case State::Normal:
            g->tint = colors.normalColor;
            break;
        case State::Pressed:
            g->tint = colors.pressedColor;
            break;
        case State::Disabled:
            g->tint = colors.disabledColor;
            break;
    }
}

}  // namespace engine::ui
