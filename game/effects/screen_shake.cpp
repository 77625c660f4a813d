/*
 * Jolt raises the trauma; LateUpdate lowers it over time and turns it into the camera's offset.
 */
#include "game/effects/screen_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;

void ScreenShake::Jolt(float amount) {
    trauma_ = std::clamp(trauma_ + amount, 0.f, 1.f);
}

void ScreenShake::Start() {
    camera_.Reset(GetComponent<Camera>());
}

void ScreenShake::LateUpdate() {
    Camera* camera = camera_.Get();
    // Continues until the offset is also zero, so the camera never rests displaced.
    if (!camera || (trauma_ <= 0 && camera->shake == glm::vec2(0.f))) return;
    const float dt = Time::deltaTime();
    trauma_ = std::max(0.f, trauma_ - recovery * dt);
    phase_ += dt;
    // Half trauma gives a quarter of the reach, 0.0875 of 0.35.
    const float k = trauma_ * trauma_ * maxOffset;
    // Two incommensurate wobbles per axis: irregular, but the same every run.
    camera->shake = {k * (std::sin(phase_ * 47.f) * 0.6f + std::sin(phase_ * 83.f) * 0.4f),
                     k * (std::sin(phase_ * 53.f + 1.3f) * 0.6f + std::sin(phase_ * 91.f) * 0.4f)};
}
