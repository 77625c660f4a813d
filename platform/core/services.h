#pragma once
// The services of one engine: physics world, navigation mesh, audio, input, HTTP client and the
// platform services. Each is made on first use (or provided up front, a recording fake in tests),
// lives as long as its engine, and goes in the reverse order of its making, after the engine's
// objects are gone. A service that needs another asks for it while it is being made, so the one
// it needs is made first and goes last: that is the declared order.
//
// How a service nobody provided is made: `T::CreateService(Engine&)` when T has it (an interface
// names its default implementation there, a system hooks itself into the frame), else T's default
// constructor.
#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Engine;

template <class T>
concept MadeByFactory = requires(Engine& e) {
    { T::CreateService(e) } -> std::convertible_to<std::unique_ptr<T>>;
};

class Services {
  public:
    explicit Services(Engine& engine) : engine_(engine) {}
    ~Services() { Clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The engine's T, made now if there is none yet. Code that may run while the engine is torn
    // down (OnDisable, OnDestroy) uses Find, so it never makes a service only to drop it again.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        return Install<T>(Make<T>());
    }

    // The engine's T, or nullptr.
    template <class T>
    T* Find() const {
        const size_t id = IdOf<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id].raw) : nullptr;
    }

    // Puts `service` in T's place (a fake, or another implementation); the one it replaces, if
    // any, is destroyed first.
    template <class T, class Impl>
    requires std::derived_from<Impl, T> Impl& Provide(std::unique_ptr<Impl> service) {
        Impl& ref = *service;
        Remove<T>();
        Install<T>(std::unique_ptr<T>(std::move(service)));
        return ref;
    }
    template <class T>
    T& Provide(std::unique_ptr<T> service) {
        return Provide<T, T>(std::move(service));
    }

    template <class T>
    void Remove() {
        const size_t id = IdOf<T>();
        if (id >= slots_.size() || !slots_[id].raw) return;
        std::shared_ptr<void> owner = std::move(slots_[id].owner);
        slots_[id] = {};
        for (auto it = order_.begin(); it != order_.end(); ++it)
            if (*it == id) {
                order_.erase(it);
                break;
            }
        owner.reset();
    }

    // Every service, the last made first.
    void Clear();
    bool tearingDown() const { return tearingDown_; }

  private:
    struct Slot {
        void* raw = nullptr;
        std::shared_ptr<void> owner;
    };

    static size_t NextId();
    template <class T>
    static size_t IdOf() {
        static const size_t id = NextId();
        return id;
    }

    template <class T>
    std::unique_ptr<T> Make() {
        if constexpr (MadeByFactory<T>)
            return T::CreateService(engine_);
        else
            return std::make_unique<T>();
    }

    template <class T>
    T& Install(std::unique_ptr<T> service) {
        const size_t id = IdOf<T>();
        if (slots_.size() <= id) slots_.resize(id + 1);
        T& ref = *service;
        // A factory may have asked for T itself through another service; the newest one wins.
        if (slots_[id].raw) Remove<T>();
        slots_[id] = {&ref, std::shared_ptr<T>(std::move(service))};
        order_.push_back(id);
        return ref;
    }

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<size_t> order_;
    bool tearingDown_ = false;
};

}  // namespace engine
