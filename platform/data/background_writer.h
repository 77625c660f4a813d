#pragma once
// Atomic file writes (WriteFileAtomic) on a thread of their own, so that a frame never waits for
// the disk to flush. Writes land one after another in the order they were handed over, each one
// whole. The outcome of each comes back on the main thread: in the input phase of the first frame
// after it landed, or in Wait / WriteNow. Nothing handed over is lost: the destructor (the engine's
// end, for the engine's writer) waits for every write and delivers its outcome. Used from the main
// thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

namespace data {

class BackgroundWriter {
  public:
    // Whether the file was written, and if not, why (as WriteFileAtomic words it).
    using Done = std::function<void(bool written, const std::string& error)>;

    static std::unique_ptr<BackgroundWriter> CreateService(engine::Engine& engine);
    // Without an engine, outcomes are delivered in Wait, WriteNow and the destructor only.
    explicit BackgroundWriter(engine::Engine* engine = nullptr);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Hands the write over and returns at once; `done` is never called inside this call.
    void Write(std::filesystem::path path, std::string content, bool flush, Done done = {});
    // Writes after everything handed over before it, delivers the outcomes of those, and returns
    // whether this one was written (*error says why not).
    bool WriteNow(std::filesystem::path path, std::string content, bool flush, std::string* error);
    // Returns once every write handed over so far has landed and its outcome was delivered.
    void Wait();

  private:
    struct Job {
        uint64_t id = 0;
        std::filesystem::path path;
        std::string content;
        bool flush = true;
        Done done;
    };
    struct Outcome {
        Done done;
        bool written = false;
        std::string error;
    };

    void Run();
    // Starts the thread if it is not running; false when it cannot be started.
    bool StartThread();
    // The queue's writes, on the calling thread: for when no thread can be had.
    void WriteQueuedHere();
    void Land(Job& job);
    // Runs the handlers of the writes that have landed; false when there were none.
    bool Deliver();

    mutable std::mutex mutex_;
    std::condition_variable wake_;    // for the thread: a job, or the end
    std::condition_variable landed_;  // for the waiters: a job has landed
    std::deque<Job> queue_;
    std::vector<Outcome> outcomes_;  // landed, not yet delivered
    uint64_t lastHandedOver_ = 0;
    uint64_t lastLanded_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    engine::Engine* engine_ = nullptr;
    engine::SystemHook hook_;
};

}  // namespace data
