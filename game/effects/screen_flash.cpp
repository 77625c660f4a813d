#include "game/effects/screen_flash.h"

#include <algorithm>
#include <glm/vec3.hpp>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;

void ScreenFlash::Flash(const ui::Color& color, float seconds) {
    if (settle_) return;  // the level is over: the lasting colour stays
    color_ = color;
    duration_ = std::max(seconds, 1e-3f);
    elapsed_ = 0;
}

void ScreenFlash::Settle(const ui::Color& color, float seconds) {
    color_ = color;
    duration_ = std::max(seconds, 1e-3f);
    elapsed_ = 0;
    settle_ = true;
}

void ScreenFlash::Start() {
    image_.Reset(GetComponent<ui::Image>());
}

void ScreenFlash::Update() {
    ui::Image* image = image_.Get();
    if (!image || elapsed_ > duration_ + 1.f) return;  // long over: nothing changes
    elapsed_ += Time::unscaledDeltaTime();
    const float t = std::clamp(elapsed_ / duration_, 0.f, 1.f);
    // A lasting colour comes in at once at half strength, then deepens.
    const float share = settle_ ? 0.5f + 0.5f * t : (1.f - t) * (1.f - t);
    image->color = {glm::vec3(color_), color_.a * share};
}
