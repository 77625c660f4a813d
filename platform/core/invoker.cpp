#include "platform/core/invoker.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Delays are given in float seconds; their rounding must not cost a whole extra frame.
constexpr double kDelayEpsilon = 1e-5;

void LogCallError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("A delayed call stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A delayed call stopped on an unknown error.");
    }
}

}  // namespace

void Invoker::Add(Behaviour* owner, std::function<void()> call, float delay, float rate,
                  std::string name) {
    calls_.push_back({owner, owner->weak_from_this(), time_.time + std::max(0.f, delay),
                      std::max(0.f, rate), std::move(call), std::move(name)});
}

void Invoker::End(Call& call) {
    // The callable goes with the entry, later: a call that is running may be the one ending.
    call.ended = true;
    ++ended_;
}

void Invoker::Cancel(const Behaviour* owner, const std::string* name) {
    for (Call& c : calls_)
        if (!c.ended && c.owner == owner && (!name || c.name == *name)) End(c);
    if (!running_) Compact();
}

bool Invoker::IsInvoking(const Behaviour* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.ended && c.owner == owner && (name.empty() || c.name == name);
    });
}

void Invoker::Run() {
    if (calls_.empty()) return;
    running_ = true;
    const double now = time_.time + kDelayEpsilon;
    // Callbacks may add calls (the list grows, its entries move) and end any of them.
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        Call& c = calls_[i];
        if (c.ended) continue;
        if (c.ownerAlive.expired() || !IsAlive(c.owner)) {
            End(c);
            continue;
        }
        if (now < c.at) continue;
        // Out of the list while it runs: the list may move, and a std::function must not.
        std::function<void()> fn = std::move(c.fn);
        if (c.rate > 0)
            c.at += c.rate;
        else
            End(c);
        try {
            fn();
        } catch (...) {
            LogCallError(std::current_exception());
        }
        if (Call& after = calls_[i]; !after.ended) after.fn = std::move(fn);
    }
    running_ = false;
    Compact();
}

void Invoker::Compact() {
    if (ended_ == 0) return;
    ended_ = 0;
    std::vector<Call> kept;
    kept.reserve(calls_.size());
    for (Call& c : calls_)
        if (!c.ended) kept.push_back(std::move(c));
    // The ended callables go at the end of this scope, when the list is whole again: their
    // captures may call back in.
    calls_.swap(kept);
}

void Invoker::Clear() {
    std::vector<Call> all;
    all.swap(calls_);
    ended_ = 0;
}

}  // namespace engine
