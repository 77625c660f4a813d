#pragma once
// A real HTTP server on 127.0.0.1 with replies set by the test, recording every request with its
// raw form body (so field order can be checked).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

class LocalServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        std::string location = {};  // sent as the Location header when set (redirects)
    };
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    LocalServer();
    ~LocalServer();
    std::string BaseUrl() const;
    int Port() const { return port_; }

    // The reply for every request to this path (GET or POST) from now on.
    void Set(const std::string& path, Reply reply);
    std::vector<Request> Requests() const;
    std::vector<Request> RequestsTo(const std::string& path) const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
};

}  // namespace testing_support
