#pragma once
// Game time (scaled) and real time. The engine's frame step sets them; tests drive the step
// with an exact frame time.

namespace engine {

struct TimeState {
    double time = 0;               // scaled game time since start
    double deltaTime = 0;          // scaled time of this frame
    double unscaledTime = 0;       // real time since start, as stepped
    double unscaledDeltaTime = 0;  // real time of this frame
    double timeScale = 1;
    double fixedDeltaTime = 0.02;  // fixed step, in scaled time
    double fixedTime = 0;
    double maximumDeltaTime = 1.0 / 3.0;
    double fixedAccumulator = 0;
    long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
  public:
    static float time();
    static float deltaTime();  // the fixed step while inside FixedUpdate
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long frameCount();
    static const TimeState& State();
};

}  // namespace engine
