#pragma once
// Keeps a row (or column) of buttons together: its shown children are laid out side by side at
// a fixed spacing, centred on the strip, so a hidden button leaves no gap.
#include "platform/core/component.h"

namespace screens {

class IconStrip : public engine::Behaviour {
  public:
    // Canvas units between the centres of neighbours.
    float spacing = 80;
    bool vertical = false;

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace screens
