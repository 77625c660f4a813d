/*
 * Both URL overloads start a request and pass it to the first Fetch, which suspends the routine
 * until the request is done. The guard lives in the coroutine frame, so destroying a suspended
 * routine aborts its request.
 */
#include "platform/net/http_await.h"

#include <utility>

namespace net {
namespace {

struct AbortUnlessDone {
    std::shared_ptr<HttpRequest> request;
    ~AbortUnlessDone() {
        if (request && !request->IsDone()) request->Abort();
    }
};

}  // namespace

engine::Task<HttpResult> Fetch(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        HttpResult none;
        none.error = "No request";
        co_return none;
    }
    AbortUnlessDone guard{std::move(request)};
    HttpRequest* r = guard.request.get();
    co_await engine::WaitUntil{[r] { return r->IsDone(); }};
    co_return r->Result();
}

engine::Task<HttpResult> Fetch(const std::string& url) {
    // A plain function, so the request starts at the call rather than at the first resume.
    return Fetch(HttpClient::Instance().Get(url));
}

engine::Task<HttpResult> FetchForm(const std::string& url, const HttpClient::Fields& fields) {
    return Fetch(HttpClient::Instance().PostForm(url, fields));
}

}  // namespace net
