/*
 * Queues references under a mutex and drops them one by one on a worker thread. The worker starts
 * with the first item given to Later; at exit the destructor has it empty the queue, waits for it,
 * and sets a flag that makes Later drop things on the caller's thread.
 */
#include "platform/core/deferred_free.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// One for the whole run; what is left at exit is freed then.
class FreeingThread {
  public:
    static FreeingThread& Instance() {
        static FreeingThread thread;
        return thread;
    }
    // Must be asked before Instance(): once that object is destroyed, only the static flag may
    // still be used.
    static bool Running() { return !ended_.load(); }

    ~FreeingThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
        ended_ = true;
    }

    void Add(std::shared_ptr<const void> thing) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(thing));
        }
        changed_.notify_all();
    }

  private:
    FreeingThread() : thread_([this] { Run(); }) {}

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left
            std::shared_ptr<const void> thing = std::move(queue_.front());
            queue_.pop_front();
            // Unlocked while freeing, so a slow destructor does not hold up Add, and one that
            // calls Later does not deadlock.
            lock.unlock();
            thing.reset();
            lock.lock();
        }
    }

    static inline std::atomic<bool> ended_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<const void>> queue_;
    bool stop_ = false;
    // Declared last, since Run uses the members above as soon as the thread starts.
    std::thread thread_;
};

}  // namespace

void DeferredFree::Later(std::shared_ptr<const void> thing) {
    if (!thing) return;
    if (FreeingThread::Running())
        FreeingThread::Instance().Add(std::move(thing));
    else
        thing.reset();  // at exit: freed here
}

}  // namespace engine
