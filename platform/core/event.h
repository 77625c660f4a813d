#pragma once
// Notification lists. Invoking calls a snapshot of the handlers taken when the call begins, so a
// handler may add or remove itself or others while the list is being invoked.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // `key` identifies the handler for Remove (usually the subscribing component).
    uint64_t Add(Handler handler, const void* key = nullptr) {
        entries_.push_back({++lastId_, key, std::move(handler)});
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
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        uint64_t id;
        const void* key;
        Handler handler;
    };
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace engine
