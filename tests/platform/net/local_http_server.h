#pragma once

// An httplib server on an ephemeral 127.0.0.1 port, for tests that need the real wire. Routes
// are added to `server` before Start().

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace nettest {

class LocalHttpServer {
  public:
    LocalHttpServer() {
        // Every connection holds a worker for its keep-alive time; tests open many at once.
        server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server.set_keep_alive_timeout(1);
        // Headers and body go out in two writes; without this, Nagle waits for a delayed ACK.
        server.set_tcp_nodelay(true);
    }
    ~LocalHttpServer() { Stop(); }

    bool Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server.is_running();
    }

    void Stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;

  private:
    int port_ = 0;
    std::thread thread_;
};

// Sends `target` exactly as written (no client-side path clean-up, unlike curl) and returns the
// response's status code, or -1. The whole response lands in `response`.
inline int RawGet(int port, const std::string& target, std::string* response = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return -1;
    }
    std::string data;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) data.append(buffer, size_t(n));
    ::close(fd);
    if (response != nullptr) *response = data;
    // "HTTP/1.1 404 Not Found"
    if (data.size() < 12 || data.compare(0, 5, "HTTP/") != 0) return -1;
    return std::atoi(data.c_str() + 9);
}

}  // namespace nettest
