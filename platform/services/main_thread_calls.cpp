#include "platform/services/main_thread_calls.h"

#include <utility>

namespace services {

OwnerRef::OwnerRef(const engine::Object* owner) : owned_(owner != nullptr) {
    if (owner) object_ = owner->weak_from_this();
}

bool OwnerRef::Alive() const {
    if (!owned_) return true;
    const auto object = object_.lock();
    return object && !object->IsDestroyed();
}

MainThreadCalls::MainThreadCalls(engine::Engine& engine)
    : engine_(engine), hook_(engine, engine::Phase::Input, [this] { Run(); }) {}

void MainThreadCalls::Post(std::function<void()> call, const engine::Object* owner) {
    if (call) calls_.push_back({std::move(call), OwnerRef(owner), engine_.time().frameCount});
}

void MainThreadCalls::Run() {
    // Posted earlier in this frame's input phase (by a UI click, say) waits for the next one,
    // and so does what these calls post.
    const long now = engine_.time().frameCount;
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->frame < now) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (Call& c : due)
        if (c.owner.Alive()) c.fn();
}

}  // namespace services
