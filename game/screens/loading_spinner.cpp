#include "game/screens/loading_spinner.h"

#include <cmath>

#include "platform/core/time.h"

namespace screens {

void LoadingSpinner::Update() {
    engine::ui::Image* image = ring.Get();
    if (!image || period <= 0) return;
    phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / period, 1.f);
    // First half: the ring grows clockwise from the top; second half: its tail catches up.
    const bool filling = phase_ < 0.5f;
    image->fillClockwise = filling;
    image->SetFillAmount(filling ? phase_ * 2 : 1 - (phase_ - 0.5f) * 2);
}

}  // namespace screens
