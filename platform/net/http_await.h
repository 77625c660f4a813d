#pragma once
// HTTP requests awaited by routines, the result as the value of the co_await:
//
//   engine::Task<std::string> Version() {
//       net::HttpResult r = co_await net::Fetch(url);
//       co_return r.Succeeded() ? r.body : std::string();
//   }
//
// A request still in flight when its routine ends (stopped, or its object went inactive or away)
// is aborted, so no transfer outlives the routine that wanted it.
#include <memory>
#include <string>

#include "platform/core/routine.h"
#include "platform/net/http_client.h"

namespace net {

// Waits for a started request. No request at all gives the error "No request".
engine::Task<HttpResult> Fetch(std::shared_ptr<HttpRequest> request);
// GET with the engine's client, started when called.
engine::Task<HttpResult> Fetch(const std::string& url);
// POST of a form with the engine's client, started when called.
engine::Task<HttpResult> FetchForm(const std::string& url, const HttpClient::Fields& fields);

}  // namespace net
