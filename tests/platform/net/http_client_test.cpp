/*
 * Drives net::HttpClient against servers on the local machine and checks what its requests report:
 * status, body, error text, timing and callbacks. Most tests share a fixture whose handlers echo,
 * delay, hold, redirect or size their replies; others use raw replies, two servers for redirected
 * forms, or the redirect rule alone without a server. A request makes progress only while Poll,
 * WaitForAll or an engine frame drives its client, so tests drive it before they read the result.
 * Handlers run on server threads, so what they share with a test is atomic or guarded by the
 * mutex.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

#include "local_http_server.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "support/local_server.h"
#include "support/raw_reply_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nettest::LocalHttpServer;

// Gives 64 * 256 + 100 = 16484 bytes that cover each byte value. The result is the same on each
// call, so the handler and the test can build it separately and compare.
std::string BinaryPayload() {
    std::string data;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b) data += static_cast<char>(b);
    data += std::string(100, '\0');  // a run of NULs at the end, where C strings would stop
    return data;
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& s = server_.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads lastContentType_ from its
            // own, so both sides take the lock.
            std::lock_guard lock(mutex_);
            lastContentType_ = req.get_header_value("Content-Type");
            res.set_content(req.body, "text/plain");
        });
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("page of " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Held until the test ends, so the server can stop without waiting out a sleep.
            std::unique_lock lock(mutex_);
            // The 10 s cap is longer than the 5 s total time-out set below, so a client that waits
            // sees its time-out before this reply.
            released_.wait_for(lock, 10s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        s.Get("/delay", [](const httplib::Request&, httplib::Response& res) {
            // WaitForAllReturnsWhenEveryRequestIsDone measures this delay, so its lower bound of
            // 140 ms has to stay below it.
            std::this_thread::sleep_for(150ms);
            res.set_content("delayed", "text/plain");
        });
        s.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            // Counts each arrival, the first request included, so a test can tell how many
            // redirects were really followed.
            ++loopHits_;
            res.set_redirect("/loop");
        });
        s.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            // A path ending in n takes n + 1 redirects: /chain/2 goes to /chain/1, /chain/0 and
            // then /hello, which makes three.
            res.set_redirect(left == 0 ? "/hello" : "/chain/" + std::to_string(left - 1));
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // The redirect leaves HTTP altogether, so the client has to check the scheme of the
            // target as well as that of the first URL.
            res.set_redirect("file:///etc/hostname");
        });
        // set_content sends a Content-Length, so the client can learn the size before the body
        // arrives. The chunked handler below is the counterpart without a length.
        s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "text/plain", [total, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                    // The lambda keeps sent between calls, so each call sends the next piece. For
                    // 5000 bytes that is seven pieces of 700 and a last one of 100.
                    const std::string piece(std::min<size_t>(700, total - sent), 'y');
                    sent += piece.size();
                    sink.write(piece.data(), piece.size());
                    // Without done() the final chunk would not be sent and the client would go on
                    // waiting for more.
                    if (sent == total) sink.done();
                    return true;
                });
        });
        s.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(BinaryPayload(), "application/octet-stream");
        });
        s.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("answer " + std::string(req.matches[1]), "text/plain");
        });
        ASSERT_TRUE(server_.Start());
        client_.SetTotalTimeout(5);  // a fault here should fail a test, not hang it
    }

    // Runs before the members are destroyed, so handlers held in /slow are let go before the
    // server has to stop.
    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    // Polls like the engine does, one call a "frame", until the request is done.
    void PollUntilDone(const net::HttpRequest& request, std::chrono::milliseconds limit = 5s) {
        // Running out of time is not reported here; callers check IsDone themselves afterwards.
        const auto end = Clock::now() + limit;
        while (!request.IsDone() && Clock::now() < end) {
            client_.Poll();
            std::this_thread::sleep_for(1ms);
        }
    }

    LocalHttpServer server_;
    // Declared after server_, so it is destroyed first, while the server it talks to still exists.
    net::HttpClient client_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string lastContentType_;
    // Raised on server threads and read by the test without the mutex, hence atomic.
    std::atomic<int> loopHits_{0};
};

TEST_F(HttpClientTest, GetCompletesThroughPollWithStatusAndBody) {
    auto request = client_.Get(server_.Url("/hello"));
    EXPECT_FALSE(request->IsDone());  // nothing happens outside Poll
    // A request counts as in flight from the moment Get returns, before the first Poll.
    EXPECT_EQ(client_.InFlight(), 1u);
    PollUntilDone(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Result().Succeeded()) << request->Result().error;
    EXPECT_EQ(request->Result().status, 200);
    EXPECT_EQ(request->Result().body, "hello");
    EXPECT_EQ(request->Url(), server_.Url("/hello"));
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, PostFormKeepsFieldOrderAndPercentEncodes) {
    // The Signature value holds the separators & and =, the + and % signs that a decoder would
    // change, a space, and a character of two UTF-8 bytes that becomes %C3%A9. The last field has
    // a space in its name and an empty value, which must still leave its equals sign. The names
    // are out of alphabetical order, so sorting would show.
    const net::HttpClient::Fields fields = {
        {"ProjectId", "1001"}, {"Signature", "a b&c=d+e/%\xc3\xa9"},
        {"Version", "1.0"},    {"Platform", "Google"},
        {"Na me", ""},
    };
    auto request = client_.PostForm(server_.Url("/echo"), fields);
    // Returning from here means the reply is in, so the results can be read without a polling
    // loop.
    client_.WaitForAll();
    ASSERT_TRUE(request->Result().Succeeded()) << request->Result().error;
    // Not sorted, nothing left raw that would split a field or change its value.
    EXPECT_EQ(request->Result().body,
              "ProjectId=1001&Signature=a%20b%26c%3Dd%2Be%2F%25%C3%A9&Version=1.0"
              "&Platform=Google&Na%20me=");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(lastContentType_, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, ErrorStatusFailsButKeepsTheBody) {
    // Covers both the 4xx and the 5xx range; the server's page has to stay readable next to the
    // error.
    for (const int status : {400, 403, 404, 500, 503}) {
        SCOPED_TRACE(status);
        auto request = client_.Get(server_.Url("/status/" + std::to_string(status)));
        client_.WaitForAll();
        const auto& result = request->Result();
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.error, "HTTP " + std::to_string(status));
        EXPECT_EQ(result.body, "page of " + std::to_string(status));
    }
    // Success is not limited to 200. The body is not compared, since a 204 reply carries none.
    auto ok = client_.Get(server_.Url("/status/204"));
    client_.WaitForAll();
    EXPECT_TRUE(ok->Result().Succeeded()) << ok->Result().error;
}

TEST_F(HttpClientTest, ConnectionRefusedReportsCurlsErrorText) {
    // A port that was just free: bound, never listened on, closed.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system pick a free one; getsockname then reads back
    // which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    const int port = ntohs(addr.sin_port);
    ::close(fd);

    auto request = client_.Get("http://127.0.0.1:" + std::to_string(port) + "/");
    client_.WaitForAll();
    const auto& result = request->Result();
    EXPECT_FALSE(result.Succeeded());
    // No reply ever arrived, so there is no status to report and zero stands for that.
    EXPECT_EQ(result.status, 0);
    // The detailed text from the error buffer names the port; the generic one would not.
    EXPECT_NE(result.error.find(std::to_string(port)), std::string::npos) << result.error;
}

TEST_F(HttpClientTest, TotalTimeoutEndsASlowAnswer) {
    client_.SetTotalTimeout(0.3);
    const auto start = Clock::now();
    auto request = client_.Get(server_.Url("/slow"));
    PollUntilDone(*request);
    const auto elapsed = Clock::now() - start;
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Result().Succeeded());
    EXPECT_NE(request->Result().error.find("timed out"), std::string::npos)
        << request->Result().error;
    // The lower bound leaves 50 ms of slack under the 0.3 s limit. The upper one is far below the
    // fixture's 5 s limit and the handler's 10 s hold, so passing means that the new value was
    // used.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 2s);
}

TEST_F(HttpClientTest, TimeOutsThatAreNotPositiveLeaveTheOneInForce) {
    // Zero, a negative number, NaN and infinity must all leave the earlier 0.3 s in place. NaN
    // needs care because every ordered comparison with it is false. The last value is valid, but
    // cut down to whole milliseconds it would become 0, which libcurl takes as no limit at all.
    struct Case {
        double set;
        double inForce;
    } cases[] = {
        {0.0, 0.3},          {-1.0, 0.3},
        {std::nan(""), 0.3}, {std::numeric_limits<double>::infinity(), 0.3},
        {1e-6, 1e-6},  // tiny but positive: still a time-out, not "none"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // A new client for each case keeps one case's settings out of the next.
        net::HttpClient client;
        client.SetTotalTimeout(0.3);
        // The second call follows a valid one, so a rejected value has something to leave in
        // force.
        client.SetTotalTimeout(c.set);
        // The connect time-out gets the same value, which must not disturb the total limit checked
        // next.
        client.SetConnectTimeout(c.set);
        EXPECT_EQ(client.TotalTimeout(), c.inForce);
        // The 3 s limit of the loop below turns a lost time-out into a failed assertion, well
        // before the server's 10 s hold ends.
        const auto start = Clock::now();
        auto request = client.Get(server_.Url("/slow"));
        while (!request->IsDone() && Clock::now() < start + 3s) client.Poll();
        ASSERT_TRUE(request->IsDone()) << "a silent server held the request";
        EXPECT_NE(request->Result().error.find("timed out"), std::string::npos)
            << request->Result().error;
        EXPECT_LT(Clock::now() - start, 2s);
    }
}

TEST_F(HttpClientTest, WaitForAllNeverOutlastsTheTotalTimeOut) {
    client_.SetTotalTimeout(5);
    auto request = client_.Get(server_.Url("/slow"));  // curl would give it 5 s
    // Changed after the request was made: the request keeps its 5 s, while the wait below is held
    // to the new 0.3 s.
    client_.SetTotalTimeout(0.3);
    const auto start = Clock::now();
    client_.WaitForAll();
    const auto elapsed = Clock::now() - start;
    // Both bounds matter: the wait must use up its 0.3 s and not give up early, and it must not
    // last the 5 s that the request still has.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 1s);
    EXPECT_FALSE(request->IsDone());  // still running; the next frame polls it on
    EXPECT_EQ(client_.InFlight(), 1u);
}

TEST_F(HttpClientTest, PollNeverBlocksWhileAnAnswerIsOutstanding) {
    auto request = client_.Get(server_.Url("/slow"));
    auto longest = Clock::duration::zero();
    int polls = 0;
    const auto end = Clock::now() + 300ms;
    while (Clock::now() < end) {
        const auto before = Clock::now();
        client_.Poll();
        // Only the slowest single call is kept, because an average would hide one poll that
        // blocked.
        longest = std::max(longest, Clock::now() - before);
        ++polls;
    }
    // The answer is held for the whole test, so a poll that waited for it would take the full
    // 300 ms. The bound is far from both that and a busy machine's scheduling hiccups.
    EXPECT_FALSE(request->IsDone());
    // Shows that the loop really turned many times; a single long poll would leave the count at
    // one.
    EXPECT_GT(polls, 10);
    EXPECT_LT(longest, 150ms);
}

TEST_F(HttpClientTest, RedirectsAreFollowedButBounded) {
    // The limit itself is allowed and one more is not: /chain/5 passes through 4, 3, 2, 1 and 0 to
    // /hello, six redirects against a limit of five. With a limit of zero even the single redirect
    // of /chain/0 ends in failure.
    struct Case {
        const char* path;
        long maxRedirects;
        bool succeeds;
    } cases[] = {
        {"/chain/2", 5, true},   // 3 hops
        {"/chain/4", 5, true},   // 5 hops: exactly the limit
        {"/chain/5", 5, false},  // 6 hops
        {"/chain/0", 0, false},  // following switched off by a zero limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Set on the shared client before each request, so the limit of an earlier case doesn't
        // carry over.
        client_.SetMaxRedirects(c.maxRedirects);
        auto request = client_.Get(server_.Url(c.path));
        client_.WaitForAll();
        EXPECT_EQ(request->Result().Succeeded(), c.succeeds) << request->Result().error;
        if (c.succeeds) {
            EXPECT_EQ(request->Result().body, "hello");
        }
    }

    client_.SetMaxRedirects(5);
    auto loop = client_.Get(server_.Url("/loop"));
    client_.WaitForAll();
    EXPECT_FALSE(loop->Result().Succeeded());
    // The missing first letter lets the check match the word with or without a capital.
    EXPECT_NE(loop->Result().error.find("edirect"), std::string::npos) << loop->Result().error;
    EXPECT_EQ(loopHits_.load(), 6);  // the first request and five redirects, then it stops
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // Two URLs name a forbidden scheme directly, and the third reaches one through a redirect from
    // an allowed URL. The FTP address uses the port of the running server, so a connection attempt
    // would find a listener.
    const std::string urls[] = {"file:///etc/hostname",
                                "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/",
                                server_.Url("/to-file")};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto request = client_.Get(url);
        client_.WaitForAll();
        // A refused URL still has to finish its request, or a caller waiting on it would never
        // hear back.
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Result().Succeeded());
        // An empty body shows that nothing of the local file came through.
        EXPECT_TRUE(request->Result().body.empty());
    }
}

TEST_F(HttpClientTest, BodyCapFailsCleanlyWithOrWithoutALength) {
    // The cap is inclusive: 5000 bytes pass and 5001 fail. Each size is tried with a
    // Content-Length and in chunks, where the excess shows only by counting what arrives. The
    // sizes of 3000000 run far past the cap and not just one byte over it.
    client_.SetMaxBodyBytes(5000);
    struct Case {
        std::string path;
        bool succeeds;
    } cases[] = {
        {"/sized/5000", true},   {"/sized/5001", false},   {"/sized/3000000", false},
        {"/chunked/5000", true}, {"/chunked/5001", false}, {"/chunked/3000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = client_.Get(server_.Url(c.path));
        client_.WaitForAll();
        const auto& result = request->Result();
        EXPECT_EQ(result.Succeeded(), c.succeeds) << result.error;
        // Holds for failures too: what is kept of an oversized body must not grow past the cap.
        EXPECT_LE(result.body.size(), 5000u);
        if (c.succeeds) {
            EXPECT_EQ(result.body.size(), 5000u);
        } else {
            // The text is the same whether the size was announced or counted, so callers see one
            // kind of failure.
            EXPECT_EQ(result.error, "Body larger than 5000 bytes");
        }
    }
}

TEST_F(HttpClientTest, BinaryBodySurvivesIntact) {
    auto request = client_.Get(server_.Url("/binary"));
    client_.WaitForAll();
    ASSERT_TRUE(request->Result().Succeeded()) << request->Result().error;
    // The comparison covers the length and each byte, NULs included. As a plain truth check it
    // doesn't print 16484 bytes of binary data when it fails.
    EXPECT_TRUE(request->Result().body == BinaryPayload());
}

TEST_F(HttpClientTest, AbortEndsTheRequestAtOnceWithoutCallback) {
    auto request = client_.Get(server_.Url("/slow"));
    bool called = false;
    request->SetOnComplete([&](const net::HttpResult&) { called = true; });
    for (int i = 0; i < 20; ++i) client_.Poll();  // let it connect and send
    request->Abort();
    // Checked before any further Poll, because the abort has to take effect within the call.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result().error, "Aborted");
    EXPECT_EQ(client_.InFlight(), 0u);
    request->Abort();  // a second abort is harmless
    // Polling and waiting once more would bring out a completion that was still queued for the
    // aborted request.
    client_.Poll();
    client_.WaitForAll();  // returns at once: nothing is left
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbackThatHoldsItsRequestIsReleased) {
    // A weak pointer sees whether the request is gone without keeping it alive itself.
    std::weak_ptr<net::HttpRequest> watch;
    {
        auto request = client_.Get(server_.Url("/hello"));
        watch = request;
        request->SetOnComplete([request](const net::HttpResult&) {});  // a cycle until called
    }
    // The local pointer is gone by now, but the callback still owns the request. It can expire
    // only if the client lets go of both the request and the callback once that has run.
    client_.WaitForAll();
    EXPECT_TRUE(watch.expired());

    {
        auto request = client_.Get(server_.Url("/slow"));
        watch = request;
        request->SetOnComplete([request](const net::HttpResult&) {});
        // The callback is never called on this path, so the abort itself has to drop it to break
        // the cycle.
        request->Abort();
    }
    EXPECT_TRUE(watch.expired());
}

TEST_F(HttpClientTest, CallbacksRunInsidePollOnTheCallingThreadAndMayStartRequests) {
    std::vector<std::string> order;
    // Lives outside the callback that fills it, so the second request can be checked after the
    // wait.
    std::shared_ptr<net::HttpRequest> second;
    auto first = client_.Get(server_.Url("/n/1"));
    first->SetOnComplete([&](const net::HttpResult& result) {
        order.push_back(result.body);
        // Starting a request here changes the client's set of requests while it is delivering a
        // result, so the client has to cope with additions at this point.
        second = client_.Get(server_.Url("/n/2"));
        second->SetOnComplete([&](const net::HttpResult& r) { order.push_back(r.body); });
    });
    const auto mainThread = std::this_thread::get_id();
    // A default id matches no running thread, so the comparison below also fails if the callback
    // never ran.
    std::thread::id callbackThread;
    auto third = client_.Get(server_.Url("/n/3"));
    third->SetOnComplete(
        [&](const net::HttpResult&) { callbackThread = std::this_thread::get_id(); });
    client_.WaitForAll();  // also waits for the request started inside the callback
    // Stops the test if the first callback never ran, since the next line dereferences the
    // pointer.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(callbackThread, mainThread);
    ASSERT_EQ(order.size(), 2u);
    // This order is certain, since the second request is not started until the first has its
    // answer. The third can finish at any point and is therefore left out of the list.
    EXPECT_EQ(order[0], "answer 1");
    EXPECT_EQ(order[1], "answer 2");
}

TEST_F(HttpClientTest, ManyConcurrentRequestsEachGetTheirOwnAnswer) {
    constexpr int kCount = 60;
    std::vector<std::shared_ptr<net::HttpRequest>> requests;
    // A plain int is enough, because the callbacks run on the thread that polls.
    int completions = 0;
    for (int i = 0; i < kCount; ++i) {
        requests.push_back(client_.Get(server_.Url("/n/" + std::to_string(i))));
        requests.back()->SetOnComplete([&](const net::HttpResult&) { ++completions; });
    }
    // All 60 count as in flight before any Poll, including those that may have to wait for a
    // connection.
    EXPECT_EQ(client_.InFlight(), size_t(kCount));
    const auto start = Clock::now();
    while (client_.InFlight() > 0 && Clock::now() < start + 10s) client_.Poll();
    EXPECT_EQ(completions, kCount);
    // A burst must not overrun the server's listen backlog (5 in httplib): each dropped
    // connection attempt would cost a second.
    EXPECT_LT(Clock::now() - start, 900ms);
    // Replies may come back in any order; matching each body to its index shows that none were
    // swapped.
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(requests[i]->IsDone());
        EXPECT_EQ(requests[i]->Result().body, "answer " + std::to_string(i));
    }
}

TEST_F(HttpClientTest, WaitForAllReturnsWhenEveryRequestIsDone) {
    auto quick = client_.Get(server_.Url("/hello"));
    auto delayed = client_.Get(server_.Url("/delay"));
    auto post = client_.PostForm(server_.Url("/echo"), {{"a", "1"}});
    const auto start = Clock::now();
    // The result is true here because everything finished within the time-out.
    EXPECT_TRUE(client_.WaitForAll());
    EXPECT_EQ(client_.InFlight(), 0u);
    // Only the delayed reply takes this long, so the bound shows that the call waited for the
    // slowest of the three. It sits 10 ms under the handler's sleep to leave slack for timing.
    EXPECT_GE(Clock::now() - start, 140ms);
    for (const auto* r : {&quick, &delayed, &post}) {
        EXPECT_TRUE((*r)->IsDone());
        EXPECT_TRUE((*r)->Result().Succeeded()) << (*r)->Result().error;
    }
    EXPECT_EQ(delayed->Result().body, "delayed");
}

TEST_F(HttpClientTest, ShuttingTheClientDownEndsWhatIsInFlight) {
    // Declared outside the block so that the request outlives its client.
    std::shared_ptr<net::HttpRequest> request;
    bool called = false;
    {
        net::HttpClient local;
        request = local.Get(server_.Url("/slow"));
        request->SetOnComplete([&](const net::HttpResult&) { called = true; });
        // These polls get the transfer going, so the client is destroyed with work under way and
        // not just a queued request.
        for (int i = 0; i < 20; ++i) local.Poll();
    }
    // Destroying the client has to finish the request; code still holding it would otherwise wait
    // for good.
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Result().Succeeded());
    EXPECT_FALSE(called);
    request->Abort();  // the client is gone; must not touch it
}

TEST_F(HttpClientTest, EnvironmentProxyIsIgnored) {
    const char* saved = std::getenv("http_proxy");
    // Copied at once, because setenv may change or move the text that getenv pointed to.
    // Afterwards saved is only tested for null.
    const std::string previous = saved ? saved : "";
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    // If the variable were honoured, the request would go to that proxy address and not to the
    // test server.
    auto request = client_.Get(server_.Url("/hello"));
    client_.WaitForAll();
    // A variable that was unset is removed again, since leaving it empty is not the same. The
    // environment is put back before the check, so later tests see it as it was.
    if (saved) {
        ::setenv("http_proxy", previous.c_str(), 1);
    } else {
        ::unsetenv("http_proxy");
    }
    EXPECT_TRUE(request->Result().Succeeded()) << request->Result().error;
}

// The client belongs to its engine: it polls itself once a frame (headless frames wait for the
// reply), and a new engine starts with a client of its own.
TEST_F(HttpClientTest, EachEngineHasAClientThatPollsItself) {
    // Set before the engine is built, and the check of WaitsForReplies below depends on it.
    engine::Application::SetHeadless(true);
    // The client ends with its engine, so this pointer must not be followed after the block.
    net::HttpClient* first = nullptr;
    {
        engine::Engine eng;
        first = &net::HttpClient::Instance();
        EXPECT_EQ(first, &net::HttpClient::Instance());
        EXPECT_TRUE(first->WaitsForReplies());
        std::string body;
        auto request = first->Get(server_.Url("/hello"));
        request->SetOnComplete([&](const net::HttpResult& r) { body = r.body; });
        // A single frame has to be enough: headless frames wait for the reply, so the callback has
        // already run when Step returns.
        eng.Step(1.0 / 60.0);
        EXPECT_EQ(body, "hello");
        // Left in flight when the engine goes: released with it, never called back.
        auto pending = first->Get(server_.Url("/hello"));
        pending->SetOnComplete([](const net::HttpResult&) { ADD_FAILURE() << "called back"; });
    }
    engine::Engine second;
    // The request left pending above must not turn up in the new engine's client.
    EXPECT_EQ(net::HttpClient::Instance().InFlight(), 0u);
    // The flag is global to the process, so it is reset for the tests that follow.
    engine::Application::SetHeadless(false);
}

TEST(HttpClientRawReplyTest, RepliesCutOffInsideTheirHeadersFail) {
    // A status line with 200 is not enough: the blank line that ends the headers must arrive too.
    // With no length given, the closing connection ends the body, so "ok" is complete. The blank
    // line after a 100 reply closes only that interim part, and the final reply still needs its
    // own.
    struct Case {
        const char* name;
        std::string reply;
        bool succeeds;
        std::string body;
    } cases[] = {
        {"mid-line", "HTTP/1.1 200 OK\r\nContent-Le", false, ""},
        {"no blank line", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", false, ""},
        {"status line only", "HTTP/1.1 200 OK\r\n", false, ""},
        {"complete, no body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, ""},
        {"complete, body to close", "HTTP/1.1 200 OK\r\n\r\nok", true, "ok"},
        {"interim then complete", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\nok", true,
         "ok"},
        {"interim then cut", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, since the bytes it sends are fixed when it is built.
        testing_support::RawReplyServer server(c.reply);
        net::HttpClient client;
        client.SetTotalTimeout(5);
        // Both methods are tried, because a form and a GET must judge a cut reply by the same
        // rule.
        for (const bool post : {false, true}) {
            auto request = post ? client.PostForm(server.BaseUrl() + "/", {{"a", "1"}})
                                : client.Get(server.BaseUrl() + "/");
            client.WaitForAll();
            const auto& result = request->Result();
            EXPECT_EQ(result.Succeeded(), c.succeeds) << result.error;
            EXPECT_EQ(result.body, c.body);
            if (!c.succeeds) {
                // One fixed text covers all the cuts, whether they fall inside a line or between
                // two.
                EXPECT_EQ(result.error, "The reply ended inside its headers");
            }
        }
    }
}

// Two real servers: the one a form is posted to, and another one it must never reach.
class FormRedirectTest : public ::testing::Test {
  protected:
    // A distinctive value that can be searched for in whatever the other server recorded.
    static constexpr const char* kSignature = "RDUEL-DEV-7f3a9c2e41b84d06a5e1c9f0b2d7";
    testing_support::LocalServer origin;
    testing_support::LocalServer elsewhere;
    net::HttpClient client;
};

TEST_F(FormRedirectTest, AFormGoesOnOnlyToTheServerItWasPostedTo) {
    origin.Set("/landed", {200, "landed"});
    elsewhere.Set("/landed", {200, "elsewhere"});
    const std::string otherPort = elsewhere.BaseUrl() + "/landed";
    // The same server under another name is another host as far as a redirect can tell.
    const std::string otherName = "http://localhost:" + std::to_string(origin.Port()) + "/landed";
    // The rest of the message is the refused target's scheme, host and port with a closing
    // bracket, added in each case below.
    const std::string refusedFor =
        "Redirect not followed: a form is never sent on to another host (";
    // Codes 307 and 308 repeat the method and body, so a followed form arrives whole. A 301 or 302
    // often turns a POST into a GET, yet for a form both are refused too when the port differs.
    // The last case shows that the restriction is tied to forms and not to redirects in general.
    struct Case {
        const char* name;
        bool post;
        int status;
        std::string location;
        std::string outcome;  // the body, or the error
    } cases[] = {
        {"relative 307", true, 307, "/landed", "landed"},
        {"absolute 308 to the same server", true, 308, origin.BaseUrl() + "/landed", "landed"},
        {"307 to another port", true, 307, otherPort, refusedFor + elsewhere.BaseUrl() + ")"},
        {"302 to another port", true, 302, otherPort, refusedFor + elsewhere.BaseUrl() + ")"},
        {"301 to another port", true, 301, otherPort, refusedFor + elsewhere.BaseUrl() + ")"},
        {"307 to another host name", true, 307, otherName,
         refusedFor + "http://localhost:" + std::to_string(origin.Port()) + ")"},
        {"a GET goes anywhere", false, 302, otherPort, "elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is given a new reply for each case, so the starting URL doesn't change.
        origin.Set("/start", {c.status, "moved", 0, c.location});
        // The server keeps its record across cases, so only the difference counts. After the two
        // followed forms the count is 2, and each refused one must leave it there.
        const size_t landedBefore = origin.RequestsTo("/landed").size();
        const std::string url = origin.BaseUrl() + "/start";
        auto request = c.post ? client.PostForm(url, {{"Signature", kSignature}}) : client.Get(url);
        client.WaitForAll();
        const auto& result = request->Result();
        // The same field holds the expected body or the expected error, so a case with the wrong
        // outcome fails on the text in either branch.
        if (result.Succeeded()) {
            EXPECT_EQ(result.body, c.outcome);
        } else {
            EXPECT_EQ(result.error, c.outcome);
            // A refused redirect keeps its own status, such as 307, so a caller can see what the
            // server answered.
            EXPECT_EQ(result.status, c.status);
            EXPECT_EQ(origin.RequestsTo("/landed").size(), landedBefore);
        }
    }
    // Only the GET reached the other server; the signature never did.
    ASSERT_EQ(elsewhere.Requests().size(), 1u);
    EXPECT_EQ(elsewhere.Requests()[0].method, "GET");
    EXPECT_EQ(elsewhere.Requests()[0].body.find(kSignature), std::string::npos);
    // Where following is allowed the form goes on whole.
    EXPECT_EQ(origin.RequestsTo("/landed").at(0).body, std::string("Signature=") + kSignature);
}

TEST(FormRedirectRuleTest, SameHostOnlyAndNeverDownFromHttps) {
    // Host names compare without regard to case, and a port left out equals the scheme's default,
    // so https with :443 is the same place. A relative location such as c?x=1 stays on the host,
    // but //other.example/b replaces it. Going from http to https is allowed although the default
    // port changes with it. A longer name that merely starts with the old host is a different one,
    // and text before an @ is user information, so the host there is other.example.
    struct Case {
        const char* from;
        const char* location;
        const char* refusal;  // a part of the reason; empty when the redirect may be followed
    } cases[] = {
        {"https://config.example/a", "/b", ""},
        {"https://config.example/a/b", "c?x=1", ""},
        {"https://config.example/a", "https://CONFIG.example/b", ""},
        {"https://config.example/a", "https://config.example:443/b", ""},
        {"http://config.example/a", "https://config.example/b", ""},  // an upgrade
        {"http://config.example:8080/a", "http://config.example:8080/b", ""},
        {"https://config.example/a", "http://config.example/b", "from https to http"},
        {"https://config.example/a", "https://config.example:8443/b", "another host"},
        {"http://config.example:8080/a", "http://config.example/b", "another host"},
        {"https://config.example/a", "//other.example/b", "another host"},
        {"https://config.example/a", "https://other.example/b", "another host"},
        {"https://config.example/a", "https://config.example.other.example/", "another host"},
        {"https://config.example/a", "https://config.example@other.example/", "another host"},
        {"http://config.example/a", "http://127.0.0.1/", "another host"},
        {"https://config.example/a", "ftp://config.example/", "another host"},
        {"https://config.example/a", "http://[broken/", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
        // A static call that only looks at the two addresses, so no server or client is needed; an
        // empty answer means that the form may go on.
        const std::string why = net::HttpClient::RefuseFormRedirect(c.from, c.location);
        // The empty case needs its own branch: searching for an empty string succeeds in any text,
        // so a wrongly refused redirect would pass the check below.
        if (*c.refusal == '\0') {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
    }
}

}  // namespace
