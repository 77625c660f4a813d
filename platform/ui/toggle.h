#pragma once
// An on/off switch: a click while interactable flips isOn; the check graphic shows when on.
#include "platform/core/object.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Enabled exactly while the toggle is on (the check mark).
    Ref<Graphic> graphic;
    // Called with the new value whenever isOn changes, not when it is set to what it was.
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& data) override;

  private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace engine::ui
