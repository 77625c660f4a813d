/*
 * Reads the time values of the current engine for callers that hold no engine, narrowing its
 * doubles to float.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace engine {

const TimeState& Time::State() {
    return Engine::Current().time();
}
float Time::time() {
    return static_cast<float>(State().time);
}
float Time::deltaTime() {
    const TimeState& t = State();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::realtimeSinceStartup() {
    // The stepped clock, not a fresh reading of the system's, so it equals unscaledTime().
    return static_cast<float>(State().unscaledTime);
}
float Time::timeScale() {
    return static_cast<float>(State().timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0: -2 gives 0, 0.5 stays 0.5.
    Engine::Current().time().timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}
long Time::frameCount() {
    return State().frameCount;
}

}  // namespace engine
