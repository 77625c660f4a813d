#include "platform/core/services.h"

#include <atomic>

namespace engine {

size_t Services::NextId() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Services::Clear() {
    tearingDown_ = true;
    // One at a time, newest first: a service's destructor may still use the ones made before it,
    // and one made during the tear-down goes too.
    while (!order_.empty()) {
        const size_t id = order_.back();
        order_.pop_back();
        std::shared_ptr<void> owner = std::move(slots_[id].owner);
        slots_[id] = {};
        owner.reset();
    }
    tearingDown_ = false;
}

}  // namespace engine
