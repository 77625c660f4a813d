#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/core/application.h"
#include "platform/net/net_frame.h"

namespace net {

namespace {

CURLM* AsMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

// Never 0: curl reads a zero time-out as none at all.
long Milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = Lower(c);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;  // the scheme's default when the address names none

    std::string Text() const { return scheme + "://" + host + ":" + port; }
};

bool GetPart(CURLU* url, CURLUPart part, unsigned int flags, std::string& out) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return false;
    out = text;
    curl_free(text);
    return true;
}

// Scheme, host and port of `base`, or of `relative` resolved against it the way curl follows a
// redirect; none when either cannot be read.
std::optional<Origin> OriginOf(const std::string& base, const std::string* relative) {
    CURLU* url = curl_url();
    if (url == nullptr) return std::nullopt;
    std::optional<Origin> out;
    Origin o;
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        (relative == nullptr ||
         curl_url_set(url, CURLUPART_URL, relative->c_str(), 0) == CURLUE_OK) &&
        GetPart(url, CURLUPART_SCHEME, 0, o.scheme) && GetPart(url, CURLUPART_HOST, 0, o.host) &&
        GetPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT, o.port)) {
        o.scheme = Lowered(std::move(o.scheme));
        o.host = Lowered(std::move(o.host));
        out = std::move(o);
    }
    curl_url_cleanup(url);
    return out;
}

// "HTTP/1.1 307 Temporary Redirect" -> 307; 0 when the line holds no status.
long StatusOf(std::string_view statusLine) {
    const size_t space = statusLine.find(' ');
    if (space == std::string_view::npos || statusLine.size() < space + 4) return 0;
    long status = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        const char c = statusLine[i];
        if (c < '0' || c > '9') return 0;
        status = status * 10 + (c - '0');
    }
    return status;
}

}  // namespace

// The curl side of a request in flight. Owned by the request; freed by HttpClient::Release
// after the easy handle has left the multi handle.
struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;  // CURLOPT_POSTFIELDS does not copy, so the body lives here
    size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    bool isForm = false;
    long headerStatus = 0;        // status line of the response whose headers are arriving
    bool headersEnded = false;    // that response's blank line has arrived
    std::string redirectRefused;  // why a redirect of the form was not followed
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string setupError;  // set when the transfer could not be started

    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
};

HttpRequest::HttpRequest(Key, HttpClient* owner, std::string url)
    : owner_(owner), url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Abort() {
    if (done_) return;
    std::shared_ptr<HttpRequest> keepAlive;
    if (owner_ != nullptr) keepAlive = owner_->Release(*this);
    owner_ = nullptr;
    done_ = true;
    result_.error = "Aborted";
    callback_ = nullptr;  // a callback may hold this request; drop it to break the cycle
}

HttpClient& HttpClient::Instance() {
    return engine::GetService<HttpClient>();
}

std::unique_ptr<HttpClient> HttpClient::CreateService(engine::Engine& engine) {
    auto client = std::make_unique<HttpClient>();
    client->waitForReplies_ = engine::Application::isHeadless();
    client->poll_ = NetFrame::Hook(engine, *client);
    return client;
}

HttpClient::HttpClient() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // Like a browser: a few connections per host, the rest wait for one to come free. A burst
    // of downloads would otherwise overrun a small server's listen backlog, and each dropped
    // connection attempt costs a second before it is retried.
    if (multi_ != nullptr) curl_multi_setopt(AsMulti(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

HttpClient::~HttpClient() {
    std::vector<std::shared_ptr<HttpRequest>> pending;
    pending.swap(inFlight_);
    pending.insert(pending.end(), failedToStart_.begin(), failedToStart_.end());
    failedToStart_.clear();
    for (auto& request : pending) {
        if (request->transfer_ && request->transfer_->easy != nullptr && multi_ != nullptr)
            curl_multi_remove_handle(AsMulti(multi_), request->transfer_->easy);
        request->transfer_.reset();
        request->owner_ = nullptr;
        request->done_ = true;
        request->result_.error = "HTTP client shut down";
        request->callback_ = nullptr;
    }
    if (multi_ != nullptr) curl_multi_cleanup(AsMulti(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Start(url, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const Fields& fields) {
    return Start(url, &fields);
}

double HttpClient::ValidTimeout(double seconds, double current) {
    if (!std::isfinite(seconds) || seconds <= 0) return current;
    return std::min(seconds, kMaxTimeoutSeconds);
}

std::string HttpClient::RefuseFormRedirect(const std::string& from, const std::string& location) {
    const auto source = OriginOf(from, nullptr);
    const auto target = OriginOf(from, &location);
    if (!source || !target)
        return "Redirect not followed: the address a form was sent on to cannot be read";
    if (source->scheme == "https" && target->scheme == "http")
        return "Redirect not followed: a form is never sent on from https to http (" +
               target->Text() + ")";
    const bool sameServer = target->scheme == source->scheme && target->port == source->port;
    const bool upgrade = source->scheme == "http" && target->scheme == "https";
    if (target->host != source->host || !(sameServer || upgrade))
        return "Redirect not followed: a form is never sent on to another host (" + target->Text() +
               ")";
    return {};
}

size_t HttpClient::ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    HttpRequest::Transfer& t = *request.transfer_;
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // Each response (a redirect, an interim 1xx, the final one) has its own header block.
        t.headerStatus = StatusOf(line);
        t.headersEnded = false;
    } else if (line == "\r\n" || line == "\n") {
        t.headersEnded = true;
    } else if (t.isForm && t.headerStatus >= 300 && t.headerStatus < 400 &&
               StartsWithNoCase(line, "location:")) {
        // Decided before curl follows it: once followed, the form would already be gone.
        char* current = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
        const std::string location(Trimmed(line.substr(9)));
        t.redirectRefused =
            RefuseFormRedirect(current != nullptr ? current : request.url_, location);
        if (!t.redirectRefused.empty()) return 0;  // ends the transfer
    }
    return bytes;
}

size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    HttpRequest::Transfer& t = *request.transfer_;
    const size_t bytes = size * count;
    std::string& body = request.result_.body;
    if (body.size() + bytes > t.maxBodyBytes) {
        t.bodyTooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const Fields* form) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, this, url);
    request->transfer_ = std::make_unique<HttpRequest::Transfer>();
    HttpRequest::Transfer& t = *request->transfer_;
    t.maxBodyBytes = maxBodyBytes_;
    t.easy = curl_easy_init();
    if (multi_ == nullptr || t.easy == nullptr) {
        t.setupError = "Could not create a transfer";
        failedToStart_.push_back(request);
        return request;
    }

    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The maker's server and the local devserver are reached directly; an environment proxy
    // would swallow 127.0.0.1.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects_);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(connectTimeout_));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(totalTimeout_));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses early when the server announces a too large body; the write callback catches
    // bodies without a length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "RicochetDuel/1.0");

    if (form != nullptr) {
        t.isForm = true;
        for (const auto& [name, value] : *form) {
            if (!t.postBody.empty()) t.postBody += '&';
            t.postBody += Escape(easy, name);
            t.postBody += '=';
            t.postBody += Escape(easy, value);
        }
        t.headers = curl_slist_append(t.headers, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip for larger forms.
        t.headers = curl_slist_append(t.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.postBody.size()));
    }

    if (curl_multi_add_handle(AsMulti(multi_), easy) != CURLM_OK) {
        t.setupError = "Could not start the transfer";
        failedToStart_.push_back(request);
        return request;
    }
    inFlight_.push_back(request);
    return request;
}

void HttpClient::Poll() {
    if (inFlight_.empty() && failedToStart_.empty()) return;

    std::vector<std::shared_ptr<HttpRequest>> completed;
    for (auto& request : failedToStart_) {
        request->result_.error = request->transfer_->setupError;
        request->transfer_.reset();
        request->owner_ = nullptr;
        request->done_ = true;
        completed.push_back(std::move(request));
    }
    failedToStart_.clear();

    if (!inFlight_.empty()) {
        int running = 0;
        curl_multi_perform(AsMulti(multi_), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(AsMulti(multi_), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            HttpRequest* request = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            if (request == nullptr) continue;
            const CURLcode code = message->data.result;
            request->result_.status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE,
                              &request->result_.status);
            Finish(*request, code);
            completed.push_back(Release(*request));
        }
    }

    // Callbacks run after the bookkeeping so they may start or abort other requests freely.
    for (auto& request : completed) {
        auto callback = std::move(request->callback_);
        request->callback_ = nullptr;
        if (callback) callback(request->result_);
    }
}

void HttpClient::Finish(HttpRequest& request, int curlCode) {
    HttpRequest::Transfer& t = *request.transfer_;
    HttpResult& result = request.result_;
    const auto code = static_cast<CURLcode>(curlCode);
    if (!t.redirectRefused.empty()) {
        result.error = t.redirectRefused;
    } else if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "Body larger than " + std::to_string(t.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(code);
    } else if (!t.headersEnded) {
        // curl takes a connection closed inside the headers for a complete, empty reply.
        result.error = "The reply ended inside its headers";
    } else if (result.status >= 400) {
        result.error = "HTTP " + std::to_string(result.status);
    }
    request.done_ = true;
    request.owner_ = nullptr;
}

std::shared_ptr<HttpRequest> HttpClient::Release(HttpRequest& request) {
    std::shared_ptr<HttpRequest> keep;
    for (auto* list : {&inFlight_, &failedToStart_}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const auto& entry) { return entry.get() == &request; });
        if (it != list->end()) {
            keep = std::move(*it);
            list->erase(it);
            break;
        }
    }
    if (request.transfer_ && request.transfer_->easy != nullptr)
        curl_multi_remove_handle(AsMulti(multi_), request.transfer_->easy);
    request.transfer_.reset();
    return keep;
}

bool HttpClient::WaitForAll() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(totalTimeout_));
    for (;;) {
        Poll();
        if (InFlight() == 0) return true;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        // Wakes on socket activity or after the wait, whichever comes first.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
        curl_multi_poll(AsMulti(multi_), nullptr, 0, static_cast<int>(std::min<long long>(ms, 100)),
                        nullptr);
    }
}

}  // namespace net
