#pragma once
// A TCP server on 127.0.0.1 that answers every connection with the same bytes, exactly as given,
// and closes it: for replies no HTTP library would write (cut-off headers, a bare status line).
#include <atomic>
#include <string>
#include <thread>

namespace testing_support {

class RawReplyServer {
  public:
    explicit RawReplyServer(std::string reply);
    ~RawReplyServer();
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    std::string BaseUrl() const;
    int Connections() const { return connections_; }

  private:
    void Serve();

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace testing_support
