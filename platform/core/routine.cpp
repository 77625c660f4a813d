#include "platform/core/routine.h"

#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace engine {

namespace {
// Waits are given in float seconds; their rounding must not cost a whole extra frame.
constexpr double kEpsilon = 1e-5;
}  // namespace

namespace detail {

bool LinkChild(RoutinePromise* child) {
    RoutineState* chain = child->chain_;
    chain->innermost = child;
    return !chain->stopRequested;
}

void EmptyTaskAwaited() {
    throw std::logic_error("a routine awaited an empty task");
}

void LogRoutineError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error.");
    }
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void RoutinePromise::unhandled_exception() {
    // It goes on into the awaiting routine, as from a function; the outermost one logs it.
    if (awaiter_)
        error_ = std::current_exception();
    else
        detail::LogRoutineError(std::current_exception());
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<>) noexcept {
    RoutinePromise* p = promise;
    RoutinePromise* parent = p->awaiter_;
    if (!parent) return std::noop_coroutine();  // the scheduler sees the chain has ended
    RoutineState* chain = p->chain_;
    if (chain->stopRequested) {
        // The chain ends here; an error on its way up would be lost with it.
        if (p->error_) detail::LogRoutineError(std::exchange(p->error_, nullptr));
        return std::noop_coroutine();
    }
    chain->innermost = parent;
    return parent->self_;
}

void WaitForSeconds::Arm(RoutinePromise& p) const {
    const double end = Time::State().time + seconds;
    p.resumeWhen = [end] { return Time::State().time + kEpsilon >= end; };
}

void WaitForSecondsRealtime::Arm(RoutinePromise& p) const {
    const double end = Time::State().unscaledTime + seconds;
    p.resumeWhen = [end] { return Time::State().unscaledTime + kEpsilon >= end; };
}

void NextFrame::Arm(RoutinePromise& p) const {
    const long frame = Time::State().frameCount;
    p.resumeWhen = [frame] { return Time::State().frameCount > frame; };
}

}  // namespace engine
