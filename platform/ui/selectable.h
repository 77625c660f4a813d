#pragma once
// Base of the interactive widgets: interactable flag, pressed state, colour tint of the target
// graphic.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_types.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class State { Normal, Pressed, Disabled };

    // Tinted by the state; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable and enabled on an active object: only then does it react to the pointer.
    bool IsInteractable() const;
    State currentState() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

  protected:
    void ApplyTint();

  private:
    // Looked up when needed: the graphic may be added after the selectable.
    Graphic* TintTarget() const;

    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine::ui
