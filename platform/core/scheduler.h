#pragma once
// Runs the engine's routines: starts them, resumes each once a frame when what it waits for has
// happened, and ends them, with every routine each one awaits, when they are stopped or their
// behaviour's object goes inactive or away.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace engine {

class Behaviour;

// One started routine and the routines it awaits, innermost last.
struct RoutineState {
    RoutinePromise* outermost = nullptr;
    RoutinePromise* innermost = nullptr;  // the one whose wait is checked
    Behaviour* owner = nullptr;
    std::weak_ptr<const Object> ownerAlive;
    long suspendedFrame = 0;
    bool finished = false;
    bool running = false;  // one of its frames is executing
    bool stopRequested = false;
};

class Scheduler {
  public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler() { Clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. An owner that is inactive or destroyed
    // at a later check ends it.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    // A routine stopped from inside its own chain ends when the running frame next suspends.
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour* owner);
    // Once a frame: resumes every routine whose wait is over. Routines started meanwhile wait
    // for the next frame.
    void Run();
    // Ends every routine without resuming any; for the engine's teardown.
    void Clear();
    size_t Count() const { return routines_.size(); }

  private:
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);

    const TimeState& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    size_t finishedCount_ = 0;
};

}  // namespace engine
