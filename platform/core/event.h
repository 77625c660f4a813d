#pragma once
// Notification lists. Invoking calls a snapshot of the handlers taken when the call begins, so a
// handler may add or remove itself or others while the list is being invoked.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // `key` identifies the handler for Remove.
    uint64_t Add(Handler handler, const void* key = nullptr) {
        entries_.push_back({++lastId_, key, std::move(handler), {}, false});
        return lastId_;
    }
    // A handler of an engine object (the component whose `this` it captures): it is the key, and
    // the handler goes with it, so it is never called once its owner is destroyed.
    uint64_t Add(Handler handler, const Object* owner) {
        std::weak_ptr<const Object> alive;
        if (owner) alive = std::shared_ptr<const Object>(owner->weak_from_this().lock(), owner);
        entries_.push_back(
            {++lastId_, owner, std::move(handler), std::move(alive), owner != nullptr});
        return lastId_;
    }
    // Removes the most recently added handler with this key, as removing a delegate does.
    bool Remove(const void* key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    bool RemoveById(uint64_t id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    bool Contains(const void* key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    }
    void Clear() { entries_.clear(); }
    bool Empty() const {
        return std::all_of(entries_.begin(), entries_.end(),
                           [](const Entry& e) { return e.Dead(); });
    }
    size_t Size() const {
        return std::count_if(entries_.begin(), entries_.end(),
                             [](const Entry& e) { return !e.Dead(); });
    }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        Prune();
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (!e.Dead()) e.handler(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    struct Entry {
        uint64_t id;
        const void* key;
        Handler handler;
        std::weak_ptr<const Object> owner;
        bool owned;
        bool Dead() const {
            if (!owned) return false;
            const auto o = owner.lock();
            return !o || o->IsDestroyed();
        }
    };
    void Prune() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.Dead(); }),
                       entries_.end());
    }
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
};

// Subscribes `owner` to the next invocation only: the handler removes itself, then runs. It goes
// with its owner like every owned handler.
template <class... Args, class F>
uint64_t SubscribeOnce(Event<Args...>& event, const Object* owner, F handler) {
    auto id = std::make_shared<uint64_t>(0);
    *id = event.Add(
        [&event, id, handler = std::move(handler)](Args... args) {
            event.RemoveById(*id);
            handler(args...);
        },
        owner);
    return *id;
}

}  // namespace engine
