/*
 * Runs coroutines on a stepped engine to check that awaiting a fetch yields the request's outcome,
 * and that ending the routine early aborts the request. The fixture serves pages from a local HTTP
 * server. Store runs as a routine on a Host and awaits Describe, which awaits the fetch and turns
 * the result into text. That text is written to a string owned by the test, so the string has to
 * outlive the routine.
 */
#include "platform/net/http_await.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "local_http_server.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using engine::RoutineHandle;
using engine::Task;

class Host : public engine::Behaviour {};

class HttpAwaitTest : public testing_support::EngineTest {
  protected:
    HttpAwaitTest() {
        auto& s = server_.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The predicate makes a release count even if it comes before the wait, and the 10 s
            // cap frees the handler if none comes.
            released_.wait_for(lock, 10s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        EXPECT_TRUE(server_.Start());
    }
    ~HttpAwaitTest() override {
        {
            // This body runs before server_ is destroyed, so a handler still parked in /held is
            // woken first.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    // Real replies take real time: frames go on until the routine ends.
    void StepUntilDone(const RoutineHandle& h) {
        // A routine that never ends leaves the loop after 5 s, and the caller then sees it in the
        // unchanged output.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (h.IsRunning() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(1ms);
        }
    }

    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    nettest::LocalHttpServer server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// What a caller makes of a reply, without out-parameters.
Task<std::string> Describe(Task<net::HttpResult> fetch) {
    const net::HttpResult r = co_await std::move(fetch);
    // A 404 with a page gives "HTTP 404 / no such page"; a failure without a body still keeps the
    // separator, as in "No request / ".
    co_return r.Succeeded() ? "ok " + r.body : r.error + " / " + r.body;
}

// The target is written only once the await has finished, so a routine ended earlier leaves it
// alone.
engine::Routine Store(Task<net::HttpResult> fetch, std::string* out) {
    *out = co_await Describe(std::move(fetch));
}

TEST_F(HttpAwaitTest, AnAwaitedRequestGivesItsResult) {
    struct Case {
        const char* name;
        std::function<Task<net::HttpResult>()> fetch;
        std::string expected;
    };
    const Case cases[] = {
        {"get", [&] { return net::Fetch(server_.Url("/hello")); }, "ok hello"},
        {"form",
         [&] {
             return net::FetchForm(server_.Url("/echo"), {{"a", "1"}, {"b", "2"}});
         },
         "ok a=1&b=2"},
        {"error status", [&] { return net::Fetch(server_.Url("/missing")); },
         "HTTP 404 / no such page"},
        {"no request", [] { return net::Fetch(std::shared_ptr<net::HttpRequest>()); },
         "No request / "},
    };
    for (const Case& c : cases) {
        std::string out;
        // The fetch is made here, when its case runs, and out stays in scope while the frames go
        // by.
        StepUntilDone(host->StartCoroutine(Store(c.fetch(), &out)));
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST_F(HttpAwaitTest, ARequestInFlightIsAbortedWhenItsRoutineEnds) {
    struct Ending {
        const char* name;
        std::function<void(Host*, const RoutineHandle&)> end;
    };
    const Ending endings[] = {
        {"StopCoroutine", [](Host* h, const RoutineHandle& r) { h->StopCoroutine(r); }},
        {"deactivation", [](Host* h, const RoutineHandle&) { h->gameObject()->SetActive(false); }},
        {"destruction", [](Host* h, const RoutineHandle&) { engine::Destroy(h->gameObject()); }},
    };
    // The reply is held back; frames must not wait for it.
    net::HttpClient::Instance().SetWaitForReplies(false);
    for (const Ending& ending : endings) {
        Host* owner = engine::GameObject::Create("owner")->AddComponent<Host>();
        auto request = net::HttpClient::Instance().Get(server_.Url("/held"));
        // Describe can't produce this text, so finding it at the end proves that Store never
        // resumed.
        std::string out = "untouched";
        RoutineHandle h = owner->StartCoroutine(Store(net::Fetch(request), &out));
        Step(3);
        // If the request had already finished, the abort checks below would prove nothing.
        ASSERT_FALSE(request->IsDone()) << ending.name;
        ending.end(owner, h);
        // No frame is stepped in between: the ending call itself has to abort the request.
        EXPECT_TRUE(request->IsDone()) << ending.name;
        EXPECT_EQ(request->Result().error, "Aborted") << ending.name;
        EXPECT_EQ(net::HttpClient::Instance().InFlight(), 0u) << ending.name;
        // Two more frames give a routine that was wrongly kept the chance to resume and write.
        Step(2);
        EXPECT_EQ(out, "untouched") << ending.name;
    }
}

}  // namespace
