#pragma once
// Delayed calls of behaviours, in game time: once after a delay, or repeating at a rate. A call
// leaves the pending list when it runs (a repeating one when it is cancelled), so inside its own
// callback a one-shot call is no longer pending and a repeating one still is; calls scheduled
// from a callback wait for the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace engine {

class Behaviour;

class Invoker {
  public:
    explicit Invoker(const TimeState& time) : time_(time) {}
    Invoker(const Invoker&) = delete;
    Invoker& operator=(const Invoker&) = delete;

    // A rate of 0 calls once.
    void Add(Behaviour* owner, std::function<void()> call, float delay, float rate,
             std::string name);
    // All of the owner's pending calls, or those with this name.
    void Cancel(const Behaviour* owner, const std::string* name);
    // An empty name asks for any pending call of the owner.
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;
    // Once a frame: runs the calls that are due.
    void Run();
    void Clear();

  private:
    struct Call {
        Behaviour* owner;
        std::weak_ptr<const Object> ownerAlive;
        double at;
        double rate;
        std::function<void()> fn;
        std::string name;
        bool ended = false;
    };
    void End(Call& call);
    void Compact();

    const TimeState& time_;
    std::vector<Call> calls_;
    bool running_ = false;
    size_t ended_ = 0;
};

}  // namespace engine
