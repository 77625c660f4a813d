#pragma once
// A run-wide value that belongs to the current engine: each engine starts with a fresh one, made
// from the initial value, and it goes with its engine. A new engine is a new run, so nothing of
// an old run (a save record, settings the server changed, a flag) leaks into the next.
//
// It reads like the plain value it stands for: assign to it, convert it, or reach the members of
// what it holds with `->`. Without any engine (start-up code before the engine exists, tools) it
// holds one process-wide value.
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/core/engine.h"

namespace engine {

// The values of one engine, keyed by the PerEngine that owns each.
class PerEngineValues {
  public:
    std::shared_ptr<void>& Slot(const void* key) { return values_[key]; }

  private:
    std::unordered_map<const void*, std::shared_ptr<void>> values_;
};

template <class T>
class PerEngine {
  public:
    PerEngine() : initial_([] { return T{}; }) {}
    template <class U>
    requires std::is_constructible_v<T, const U&>
    explicit PerEngine(U initial) : initial_([v = std::move(initial)] { return T(v); }) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    T& get() const {
        if (!Engine::Exists()) {
            if (!fallback_) fallback_ = std::make_unique<T>(initial_());
            return *fallback_;
        }
        std::shared_ptr<void>& slot = GetService<PerEngineValues>().Slot(this);
        if (!slot) slot = std::make_shared<T>(initial_());
        return *static_cast<T*>(slot.get());
    }
    // Back to the initial value.
    void Reset() const { get() = initial_(); }

    operator T&() const { return get(); }
    template <class U>
    PerEngine& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }
    // Chains to what T's own `->` gives, so a PerEngine<std::shared_ptr<X>> reaches X's members.
    T& operator->() const requires requires(T& t) { t.operator->(); }
    { return get(); }
    T* operator->() const requires(!requires(T & t) { t.operator->(); }) { return &get(); }
    decltype(auto) operator*() const { return *get(); }
    explicit operator bool() const requires(!std::is_same_v<T, bool>) {
        return static_cast<bool>(get());
    }

  private:
    std::function<T()> initial_;
    mutable std::unique_ptr<T> fallback_;
};

}  // namespace engine
