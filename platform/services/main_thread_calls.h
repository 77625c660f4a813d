#pragma once
// Answers of a platform service, delivered the way the phone SDKs deliver them: on the main
// thread, at the start of a later frame, never inside the call that asked. A service owns one
// of these and posts its callbacks to it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace services {

// The owner of a callback, held weakly: a callback is dropped once its owner is destroyed, so it
// never outlives the `this` it captured. No owner means the callback always runs.
class OwnerRef {
  public:
    OwnerRef() = default;
    explicit OwnerRef(const engine::Object* owner);
    bool Alive() const;

  private:
    std::weak_ptr<const engine::Object> object_;
    bool owned_ = false;
};

class MainThreadCalls {
  public:
    explicit MainThreadCalls(engine::Engine& engine);

    // Runs `call` in the input phase of the next frame, unless `owner` is gone by then.
    void Post(std::function<void()> call, const engine::Object* owner = nullptr);
    size_t Pending() const { return calls_.size(); }

  private:
    struct Call {
        std::function<void()> fn;
        OwnerRef owner;
        long frame;  // the frame it was posted in
    };
    void Run();

    engine::Engine& engine_;
    std::vector<Call> calls_;
    engine::SystemHook hook_;
};

}  // namespace services
