#pragma once
// A button: a click (press and release on it) while interactable invokes onClick.
#include "platform/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine::ui
