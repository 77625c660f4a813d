// Cost of the HTTP client's once-a-frame Poll(), and proof that frames keep coming while a
// request waits on a slow server.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/http_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kServerDelay = 500ms;

// A server on 127.0.0.1 that answers "/slow" after kServerDelay.
class SlowServer {
  public:
    SlowServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(kServerDelay);
            res.set_content("finally", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SlowServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/slow"; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

SlowServer& Server() {
    static SlowServer server;
    return server;
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The common frame: nothing in flight. Budget 20 us.
void BM_PollIdle(benchmark::State& state) {
    net::HttpClient client;
    for (auto _ : state) client.Poll();
}
BENCHMARK(BM_PollIdle);

// One request outstanding on a server that has not answered yet.
void BM_PollOneWaiting(benchmark::State& state) {
    net::HttpClient client;
    auto request = client.Get(Server().Url());
    for (auto _ : state) {
        client.Poll();
        if (request->IsDone()) {
            state.PauseTiming();
            request = client.Get(Server().Url());
            state.ResumeTiming();
        }
    }
    request->Abort();
}
BENCHMARK(BM_PollOneWaiting);

// Polls as fast as a frame loop with no other work could, until the slow answer arrives.
void BM_PollsWhileWaiting(benchmark::State& state) {
    net::HttpClient client;
    double polls = 0, longest = 0;
    for (auto _ : state) {
        auto request = client.Get(Server().Url());
        while (!request->IsDone()) {
            const auto before = Clock::now();
            client.Poll();
            longest = std::max(longest, Micros(Clock::now() - before));
            ++polls;
        }
        if (!request->Result().Succeeded()) state.SkipWithError(request->Result().error.c_str());
    }
    state.counters["polls_per_s"] = benchmark::Counter(polls, benchmark::Counter::kIsRate);
    state.counters["longest_poll_us"] = longest;
}
BENCHMARK(BM_PollsWhileWaiting)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 60 Hz frame loop: every frame polls once and sleeps to the next frame. The waiting request
// must not stretch any frame.
void BM_FramesAt60HzWhileWaiting(benchmark::State& state) {
    net::HttpClient client;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    double frames = 0, longestGap = 0;
    for (auto _ : state) {
        auto request = client.Get(Server().Url());
        auto next = Clock::now();
        auto last = next;
        while (!request->IsDone()) {
            client.Poll();
            const auto now = Clock::now();
            longestGap = std::max(longestGap, Micros(now - last) / 1000.0);
            last = now;
            ++frames;
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["longest_frame_ms"] = longestGap;
}
BENCHMARK(BM_FramesAt60HzWhileWaiting)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
