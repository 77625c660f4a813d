#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {
// Waits are given in float seconds; their rounding must not cost a whole extra frame.
constexpr double kEpsilon = 1e-5;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error.");
    }
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle h) {
    RoutineState* parent = h.promise().state;
    Behaviour* owner = parent ? parent->owner : nullptr;
    RoutineHandle child_handle = Engine::Current().StartRoutine(owner, std::move(child));
    if (child_handle.IsDone()) return false;  // finished at once: carry on without a frame
    started = child_handle.State();
    auto s = started;
    h.promise().resumeWhen = [s] { return RoutineHandle(s).IsDone(); };
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
    const double end = Time::State().time + seconds;
    h.promise().resumeWhen = [end] { return Time::State().time + kEpsilon >= end; };
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
    const double end = Time::State().unscaledTime + seconds;
    h.promise().resumeWhen = [end] { return Time::State().unscaledTime + kEpsilon >= end; };
}

void NextFrame::await_suspend(Routine::Handle h) {
    const long frame = Time::State().frameCount;
    h.promise().resumeWhen = [frame] { return Time::State().frameCount > frame; };
}

}  // namespace engine
