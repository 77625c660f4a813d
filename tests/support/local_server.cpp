/*
 * Runs a small HTTP server on a thread of its own, answering GET and POST from a table of replies
 * keyed by path and keeping each request for the test to inspect. The table and the request list
 * are shared between the server's threads and the test, so both are touched only under the mutex.
 */
#include "support/local_server.h"

#include <httplib.h>

#include <chrono>

namespace testing_support {

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        bool known = false;
        {
            // The lock covers only the bookkeeping and the copy of the reply. The delay comes
            // after it, so a slow reply does not block the test or other requests.
            std::lock_guard lock(mutex_);
            requests_.push_back({req.method, req.path, req.body});
            if (auto it = replies_.find(req.path); it != replies_.end()) {
                reply = it->second;
                known = true;
            }
        }
        // A path with no reply set gets a 404, but its request is still recorded.
        if (!known) reply = {404, "no such page", 0};
        if (reply.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, "text/plain");
    };
    // One request per connection, so stopping never waits out an idle keep-alive.
    server_->set_keep_alive_max_count(1);
    server_->set_tcp_nodelay(true);
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // The system picks a free port. Binding before the thread starts means the port is known by
    // the time the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LocalServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LocalServer::Set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier reply for the path, so a test can change the answer between requests.
    replies_[path] = std::move(reply);
}

std::vector<LocalServer::Request> LocalServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<LocalServer::Request> LocalServer::RequestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> out;
    for (auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

}  // namespace testing_support
