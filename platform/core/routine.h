#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the engine once a frame,
// after Update, when the thing they wait for has happened.
//
//   Routine Blink(Behaviour* self) {
//       co_await WaitForSeconds{0.5f};        // game time, stretched by timeScale
//       co_await WaitForSecondsRealtime{1.f}; // real time
//       co_await NextFrame{};
//       co_await WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();              // runs it and waits for its end
//       co_await request;                     // anything with IsDone()
//   }
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A started routine; empty once it has finished or been stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& State() const { return state_; }

  private:
    std::weak_ptr<RoutineState> state_;
};

template <class T>
concept PollableDone = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

template <class T>
concept PollableDonePtr = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
};

struct Routine::promise_type {
    // Checked once a frame; the routine resumes when it returns true. Empty: resume next check.
    std::function<bool()> resumeWhen;
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
        std::function<bool()> ready;
        bool await_ready() const { return ready && ready(); }
        void await_suspend(Handle h) { h.promise().resumeWhen = std::move(ready); }
        void await_resume() {}
    };
    struct ChildAwaiter {
        Routine child;
        std::weak_ptr<RoutineState> started;
        bool await_ready() const { return false; }
        bool await_suspend(Handle h);
        void await_resume() {}
    };

    template <class A>
    decltype(auto) await_transform(A&& a) {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, Routine>) {
            return ChildAwaiter{std::move(a), {}};
        } else if constexpr (std::is_same_v<D, RoutineHandle>) {
            auto s = a.State();
            return WaitAwaiter{[s] { return RoutineHandle(s).IsDone(); }};
        } else if constexpr (requires { a.await_ready(); }) {
            return std::forward<A>(a);
        } else if constexpr (PollableDonePtr<D>) {
            auto p = a;
            return WaitAwaiter{[p] { return !p || p->IsDone(); }};
        } else {
            static_assert(PollableDone<D>, "co_await needs a wait, a routine or an IsDone()");
            if constexpr (std::is_lvalue_reference_v<A>) {
                return WaitAwaiter{[&a] { return a.IsDone(); }};
            } else {
                return WaitAwaiter{[v = std::move(a)] { return v.IsDone(); }};
            }
        }
    }
};

// Game time, stretched by the time scale.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() {}
};

// Real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { h.promise().resumeWhen = condition; }
    void await_resume() {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) {
        auto c = condition;
        h.promise().resumeWhen = [c] { return !c(); };
    }
    void await_resume() {}
};

}  // namespace engine
