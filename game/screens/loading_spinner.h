#pragma once
// The loading screen's busy sign: a ring that fills round and empties again, in real time. UI
// rectangles do not turn, so the fill does the spinning.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphics.h"

namespace screens {

class LoadingSpinner : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> ring;
    float period = 1.2f;  // seconds for one fill and one emptying

    void Update() override;

  private:
    float phase_ = 0;
};

}  // namespace screens
