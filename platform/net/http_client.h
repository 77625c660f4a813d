#pragma once

// HTTP client on libcurl's multi interface. Everything runs on the main thread: requests are
// started by Get/PostForm and advance only when Poll() is called (once a frame), so nothing
// here ever blocks a frame except WaitForAll(), which headless runs use on purpose.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace net {

struct HttpResult {
    long status = 0;  // HTTP status of the last response, 0 when none arrived
    // Transport error text, a reply cut off inside its headers, a redirect of a form that was
    // not followed, or "HTTP <status>" for status >= 400.
    std::string error;
    std::string body;  // kept on errors too: error pages carry useful text

    bool Succeeded() const { return error.empty(); }
};

class HttpClient;

class HttpRequest {
    struct Key {};  // only HttpClient creates requests

  public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpRequest(Key, HttpClient* owner, std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return done_; }
    const HttpResult& Result() const { return result_; }
    const std::string& Url() const { return url_; }

    // Stops the transfer and releases its handle at once. The request becomes done with the
    // error "Aborted"; the completion callback is not called (the caller knows already).
    void Abort();

    // Called once, from Poll() on the main thread, when the request completes. Setting it right
    // after Get/PostForm is always in time: nothing completes before the next Poll().
    void SetOnComplete(Callback callback) { callback_ = std::move(callback); }

  private:
    friend class HttpClient;
    struct Transfer;

    HttpClient* owner_;
    std::string url_;
    bool done_ = false;
    HttpResult result_;
    Callback callback_;
    std::unique_ptr<Transfer> transfer_;  // curl state, present while in flight
};

class HttpClient {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // The current engine's client, made on first use; it polls once a frame and, in headless
    // runs, waits for the replies in flight before the frame goes on.
    static HttpClient& Instance();
    static std::unique_ptr<HttpClient> CreateService(engine::Engine& engine);

    HttpClient();
    // Releases every transfer still in flight; those requests end with an error, no callback.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url);
    // Body is application/x-www-form-urlencoded, fields in the order given.
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const Fields& fields);

    // One curl_multi_perform and the completion loop; never blocks.
    void Poll();
    // Requests started and not completed yet.
    size_t InFlight() const { return inFlight_.size() + failedToStart_.size(); }
    // Blocks until nothing is in flight, but never longer than the total time-out, so a silent
    // server cannot hold a headless frame for ever. True when nothing is left in flight.
    bool WaitForAll();

    // Settings apply to requests started afterwards. Every request ends in bounded time: a
    // time-out that is not a positive number (0, negative, NaN, infinite) leaves the one in
    // force, and longer ones are capped.
    static constexpr double kMaxTimeoutSeconds = 3600;
    void SetConnectTimeout(double seconds) {
        connectTimeout_ = ValidTimeout(seconds, connectTimeout_);
    }
    void SetTotalTimeout(double seconds) { totalTimeout_ = ValidTimeout(seconds, totalTimeout_); }
    // Negative counts are taken as 0: curl would read -1 as "no limit".
    void SetMaxRedirects(long count) { maxRedirects_ = count < 0 ? 0 : count; }
    void SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
    double ConnectTimeout() const { return connectTimeout_; }
    double TotalTimeout() const { return totalTimeout_; }
    long MaxRedirects() const { return maxRedirects_; }
    size_t MaxBodyBytes() const { return maxBodyBytes_; }
    // Whether each frame waits for the requests in flight (headless runs do).
    void SetWaitForReplies(bool wait) { waitForReplies_ = wait; }
    bool WaitsForReplies() const { return waitForReplies_; }

    // A form carries the developer signature, so a redirect may take it on only to the host it
    // was posted to, and never from https down to http. Empty when the redirect from `from` to
    // `location` (absolute, or relative to `from`) may be followed, else why not. GETs follow
    // redirects anywhere within the redirect limit.
    static std::string RefuseFormRedirect(const std::string& from, const std::string& location);

  private:
    friend class HttpRequest;

    static double ValidTimeout(double seconds, double current);
    std::shared_ptr<HttpRequest> Start(const std::string& url, const Fields* form);
    void Finish(HttpRequest& request, int curlCode);
    static size_t WriteBody(char* data, size_t size, size_t count, void* user);
    static size_t ReadHeader(char* data, size_t size, size_t count, void* user);
    // Takes the request out of the multi handle and frees its curl state. Returns the client's
    // reference so the caller can keep the request alive to the end of its own scope.
    std::shared_ptr<HttpRequest> Release(HttpRequest& request);

    void* multi_ = nullptr;  // CURLM*, kept opaque so curl's header stays out of callers
    std::vector<std::shared_ptr<HttpRequest>> inFlight_;
    // Requests whose transfer could not even be set up; they complete on the next Poll so that
    // every completion, error or not, reaches its callback the same way.
    std::vector<std::shared_ptr<HttpRequest>> failedToStart_;
    double connectTimeout_ = 10.0;
    double totalTimeout_ = 30.0;
    long maxRedirects_ = 5;
    size_t maxBodyBytes_ = 8u << 20;
    bool waitForReplies_ = false;
    engine::SystemHook poll_;
};

}  // namespace net
