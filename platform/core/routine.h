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
//       int n = co_await CountSomething();    // a Task<int>: runs it, gives its co_return value
//       co_await request;                     // anything with IsDone()
//   }
//
// A routine and the routines it awaits form one chain: stopping the routine, or its object going
// inactive or away, ends the whole chain, innermost frame first. An exception that leaves a
// routine goes on into the routine awaiting it, as from a function; one that leaves the outermost
// routine is logged as an error and ends the chain.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;
class Routine;
template <class T>
class Task;

template <class T>
concept PollableDone = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

template <class T>
concept PollableDonePtr = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
};

class RoutinePromise;
namespace detail {
bool LinkChild(RoutinePromise* child);
}

// What every routine's promise has, whatever it returns.
class RoutinePromise {
  public:
    // Checked once a frame; the routine resumes when it returns true. Empty: resume next check.
    // Waits set it when they suspend.
    std::function<bool()> resumeWhen;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        RoutinePromise* promise;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception();

    template <class A>
    decltype(auto) await_transform(A&& a);

  protected:
    friend class Scheduler;
    friend class Routine;
    template <class T>
    friend class Task;
    template <class T>
    friend struct ChildAwaiter;
    friend bool detail::LinkChild(RoutinePromise* child);

    std::coroutine_handle<> self_;
    RoutinePromise* awaiter_ = nullptr;  // the routine waiting for this one to end
    RoutineState* chain_ = nullptr;
    std::exception_ptr error_;  // on its way to the awaiting routine
};

// Owns a coroutine frame until it is started or awaited.
class RoutineFrame {
  public:
    RoutineFrame() = default;
    RoutineFrame(std::coroutine_handle<> frame, RoutinePromise* promise)
        : frame_(frame), promise_(promise) {}
    RoutineFrame(RoutineFrame&& o) noexcept
        : frame_(std::exchange(o.frame_, {})), promise_(std::exchange(o.promise_, nullptr)) {}
    RoutineFrame& operator=(RoutineFrame&& o) noexcept {
        if (this != &o) {
            Reset();
            frame_ = std::exchange(o.frame_, {});
            promise_ = std::exchange(o.promise_, nullptr);
        }
        return *this;
    }
    RoutineFrame(const RoutineFrame&) = delete;
    RoutineFrame& operator=(const RoutineFrame&) = delete;
    ~RoutineFrame() { Reset(); }

    bool Valid() const { return static_cast<bool>(frame_); }
    RoutinePromise* Promise() const { return promise_; }
    std::coroutine_handle<> Frame() const { return frame_; }
    // The caller owns the frame from now on.
    RoutinePromise* Release() {
        frame_ = {};
        return std::exchange(promise_, nullptr);
    }

  private:
    void Reset() {
        if (frame_) frame_.destroy();
        frame_ = {};
        promise_ = nullptr;
    }
    std::coroutine_handle<> frame_;
    RoutinePromise* promise_ = nullptr;
};

// A routine with no result. Started with Behaviour::StartCoroutine, or awaited by another.
class Routine {
  public:
    struct promise_type : RoutinePromise {
        Routine get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            self_ = h;
            return Routine(RoutineFrame(h, this));
        }
        void return_void() {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(RoutineFrame frame) : frame_(std::move(frame)) {}
    // Any task can be started as a routine; its result is dropped.
    template <class T>
    Routine(Task<T>&& task) : frame_(std::move(task.frame_)) {}

    bool Valid() const { return frame_.Valid(); }

  private:
    friend class Scheduler;
    friend class RoutinePromise;
    RoutineFrame frame_;
};

// A routine that gives a result: `co_return value;` in it, `T v = co_await task;` in the routine
// that awaits it.
template <class T>
class Task {
    static_assert(!std::is_void_v<T>, "a routine without a result is a Routine");

  public:
    struct promise_type : RoutinePromise {
        std::optional<T> value;
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            self_ = h;
            return Task(RoutineFrame(h, this));
        }
        template <class U = T>
        void return_value(U&& v) {
            value.emplace(std::forward<U>(v));
        }
    };

    Task() = default;
    explicit Task(RoutineFrame frame) : frame_(std::move(frame)) {}
    bool Valid() const { return frame_.Valid(); }

  private:
    friend class Routine;
    friend class RoutinePromise;
    RoutineFrame frame_;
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

// Sets the promise's condition; a wait that needs more than a condition can do the same.
struct ConditionAwaiter {
    std::function<bool()> ready;
    bool await_ready() const { return ready && ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_cast<RoutinePromise&>(h.promise()).resumeWhen = std::move(ready);
    }
    void await_resume() const {}
};

namespace detail {
// The chain now waits on `child`, its new innermost frame. False when the chain is ending: the
// child is not to run at all.
bool LinkChild(RoutinePromise* child);
[[noreturn]] void EmptyTaskAwaited();
void LogRoutineError(std::exception_ptr error);

template <class D>
struct TaskOf {
    static constexpr bool value = false;
};
template <class T>
struct TaskOf<Task<T>> {
    static constexpr bool value = true;
    using Result = T;
};
}  // namespace detail

// Runs an awaited routine as part of the awaiting one's chain and hands on its end: its result,
// or the exception that left it.
template <class T>
struct ChildAwaiter {
    explicit ChildAwaiter(RoutineFrame c) : child(std::move(c)) {}

    RoutineFrame child;  // ours until it is linked into the chain
    std::coroutine_handle<> frame;
    RoutinePromise* linked = nullptr;

    bool await_ready() const { return !child.Valid(); }
    // Links the child in and runs it at once, up to its first wait.
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) {
        RoutinePromise& parent = h.promise();
        frame = child.Frame();
        linked = child.Release();
        linked->awaiter_ = &parent;
        linked->chain_ = parent.chain_;
        return detail::LinkChild(linked) ? frame : std::noop_coroutine();
    }
    T await_resume() {
        if (!linked) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                detail::EmptyTaskAwaited();
        }
        // The chain hands the ended frame back; it goes when this returns.
        RoutineFrame ended(frame, linked);
        if (std::exception_ptr error = std::exchange(linked->error_, nullptr))
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*static_cast<typename Task<T>::promise_type*>(linked)->value);
    }
};

template <class A>
decltype(auto) RoutinePromise::await_transform(A&& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, Routine>) {
        return ChildAwaiter<void>(std::move(a.frame_));
    } else if constexpr (detail::TaskOf<D>::value) {
        return ChildAwaiter<typename detail::TaskOf<D>::Result>(std::move(a.frame_));
    } else if constexpr (std::is_same_v<D, RoutineHandle>) {
        auto s = a.State();
        return ConditionAwaiter{[s] { return RoutineHandle(s).IsDone(); }};
    } else if constexpr (requires { a.await_ready(); }) {
        return std::forward<A>(a);
    } else if constexpr (PollableDonePtr<D>) {
        auto p = a;
        return ConditionAwaiter{[p] { return !p || p->IsDone(); }};
    } else {
        static_assert(PollableDone<D>, "co_await needs a wait, a routine or an IsDone()");
        if constexpr (std::is_lvalue_reference_v<A>) {
            return ConditionAwaiter{[&a] { return a.IsDone(); }};
        } else {
            return ConditionAwaiter{[v = std::move(a)] { return v.IsDone(); }};
        }
    }
}

// Game time, stretched by the time scale.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(h.promise());
    }
    void await_resume() const {}
    void Arm(RoutinePromise& p) const;
};

// Real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(h.promise());
    }
    void await_resume() const {}
    void Arm(RoutinePromise& p) const;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(h.promise());
    }
    void await_resume() const {}
    void Arm(RoutinePromise& p) const;
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_cast<RoutinePromise&>(h.promise()).resumeWhen = condition;
    }
    void await_resume() const {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_cast<RoutinePromise&>(h.promise()).resumeWhen = [c = condition] { return !c(); };
    }
    void await_resume() const {}
};

}  // namespace engine
