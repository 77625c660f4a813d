#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine {

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<RoutineState>();
    RoutinePromise* p = routine.frame_.Release();
    p->chain_ = s.get();
    s->outermost = s->innermost = p;
    s->owner = owner;
    if (owner) s->ownerAlive = owner->weak_from_this();
    routines_.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

void Scheduler::Resume(RoutineState& s) {
    s.running = true;
    RoutinePromise* p = s.innermost;
    p->resumeWhen = nullptr;
    p->self_.resume();
    s.running = false;
    s.suspendedFrame = time_.frameCount;
    if (s.stopRequested || s.outermost->self_.done()) Finish(s);
}

void Scheduler::Finish(RoutineState& s) {
    if (s.finished) return;
    if (s.running) {
        // Stopped from inside its own chain: the frames go once the running one suspends.
        s.stopRequested = true;
        return;
    }
    s.finished = true;
    ++finishedCount_;
    // Innermost first: an inner frame may point into the locals of the ones awaiting it.
    RoutinePromise* p = s.innermost;
    s.innermost = s.outermost = nullptr;
    while (p) {
        RoutinePromise* next = p->awaiter_;
        p->self_.destroy();
        p = next;
    }
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.State().lock()) Finish(*s);
}

void Scheduler::StopAll(const Behaviour* owner) {
    // Frames released here may start routines; the list can grow as we go.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.owner == owner && !s.finished) Finish(s);
    }
}

void Scheduler::Run() {
    if (routines_.empty()) return;
    const long frame = time_.frameCount;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list may grow while routines run; each state stays where it is.
        RoutineState& s = *routines_[i];
        if (s.finished || s.running) continue;
        if (s.owner && (s.ownerAlive.expired() || s.owner->IsDestroyed() ||
                        !s.owner->gameObject()->activeInHierarchy())) {
            Finish(s);
            continue;
        }
        if (s.suspendedFrame >= frame) continue;  // every wait takes a frame
        if (const auto& when = s.innermost->resumeWhen) {
            // Counted as running: a condition that stops its own routine must not free itself.
            s.running = true;
            bool ready = false;
            try {
                ready = when();
            } catch (...) {
                detail::LogRoutineError(std::current_exception());
                s.stopRequested = true;
            }
            s.running = false;
            if (s.stopRequested) {
                Finish(s);
                continue;
            }
            if (!ready) continue;
        }
        Resume(s);
    }
    if (finishedCount_ > 0) {
        finishedCount_ = 0;
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(),
                           [](const std::shared_ptr<RoutineState>& s) { return s->finished; }),
            routines_.end());
    }
}

void Scheduler::Clear() {
    // Frames released here may start routines of their own; those go too.
    while (!routines_.empty()) {
        auto all = std::move(routines_);
        routines_.clear();
        for (auto& s : all) Finish(*s);
    }
    finishedCount_ = 0;
}

}  // namespace engine
