/*
 * Writes files on one background thread and reports each outcome on the thread that calls
 * Deliver(). Write() queues a job, Run() takes it, Land() writes it and records the outcome, and
 * Deliver() calls its handler. mutex_ guards the queue, the outcomes and the counters, but is
 * released during file writes and handlers. If the thread can't start, the caller writes the queue
 * itself.
 */
#include "platform/data/background_writer.h"

#include <system_error>
#include <utility>

#include "platform/data/files.h"

namespace data {

std::unique_ptr<BackgroundWriter> BackgroundWriter::CreateService(engine::Engine& engine) {
    return std::make_unique<BackgroundWriter>(&engine);
}

BackgroundWriter::BackgroundWriter(engine::Engine* engine) : engine_(engine) {
    // Without an engine nothing calls Deliver() each frame; outcomes then wait for Wait() or the
    // destructor.
    if (!engine) return;
    hook_ = engine::SystemHook(*engine, engine::Phase::Input, [this] { Deliver(); });
    // A paused app may be ended without warning: what is queued lands before the pause returns.
    engine->applicationPaused().Add(
        [this](bool paused) {
            if (paused) Wait();
        },
        static_cast<const void*>(this));
}

BackgroundWriter::~BackgroundWriter() {
    if (engine_) engine_->applicationPaused().Remove(static_cast<const void*>(this));
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the thread can't miss it between checking its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread writes what is queued before it ends.
    if (thread_.joinable()) thread_.join();
    // An outcome's handler may hand over another write; that one lands here.
    do {
        WriteQueuedHere();
    } while (Deliver());
}

void BackgroundWriter::Write(std::filesystem::path path, std::string content, bool flush,
                             Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(
            {++lastHandedOver_, std::move(path), std::move(content), flush, std::move(done)});
    }
    if (StartThread())
        wake_.notify_one();
    else
        WriteQueuedHere();
}

bool BackgroundWriter::WriteNow(std::filesystem::path path, std::string content, bool flush,
                                std::string* error) {
    bool written = false;
    std::string why;
    // The handler fills these locals, so it must run before this method returns; Wait() sees to
    // that by delivering after the job lands.
    Write(std::move(path), std::move(content), flush, [&](bool ok, const std::string& e) {
        written = ok;
        why = e;
    });
    Wait();
    if (!written && error) *error = why;
    return written;
}

void BackgroundWriter::Wait() {
    {
        std::unique_lock lock(mutex_);
        // Fixed on entry, so later writes don't prolong the wait: with 5 handed over and 3 landed,
        // it waits for 4 and 5.
        const uint64_t target = lastHandedOver_;
        landed_.wait(lock, [&] { return lastLanded_ >= target; });
    }
    Deliver();
}

bool BackgroundWriter::StartThread() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return true;
    if (stopping_) return false;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // An empty queue here means stopping_ is set; queued jobs are written first.
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Land(job);
        lock.lock();
    }
}

void BackgroundWriter::WriteQueuedHere() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Land(job);
        lock.lock();
    }
}

void BackgroundWriter::Land(Job& job) {
    std::string error;
    const bool written = WriteFileAtomic(job.path, job.content, &error, job.flush);
    {
        std::lock_guard lock(mutex_);
        outcomes_.push_back({std::move(job.done), written, written ? std::string() : error});
        // Updated under the same lock as the outcome, so a woken Wait() finds it ready to deliver.
        // A failed write counts as landed too, or Wait() would never end.
        lastLanded_ = job.id;
    }
    landed_.notify_all();
}

bool BackgroundWriter::Deliver() {
    std::vector<Outcome> due;
    {
        std::lock_guard lock(mutex_);
        if (outcomes_.empty()) return false;
        // Taken out under the lock and called without it, so a handler may call Write().
        due.swap(outcomes_);
    }
    for (Outcome& o : due)
        if (o.done) o.done(o.written, o.error);
    return true;
}

}  // namespace data
