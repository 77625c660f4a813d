#pragma once
// Shakes the camera it sits beside: each jolt adds to a trauma that fades over a moment, and the
// eye wanders by the square of it, so small jolts stay small and big ones feel big.
#include "platform/render/camera.h"

class ScreenShake : public engine::Behaviour {
  public:
    float maxOffset = 0.35f;  // world units at full trauma
    float recovery = 2.2f;    // trauma lost per second

    void Jolt(float amount);  // 0..1, added to the trauma, which stays within 0..1
    float trauma() const { return trauma_; }
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::Camera> camera_;
    float trauma_ = 0;
    float phase_ = 0;
};
