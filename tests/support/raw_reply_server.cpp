/*
 * Serves clients one at a time on a single thread, reading at most 4096 bytes of a request before
 * sending the stored reply. The constructor has the socket listening before that thread starts,
 * and the destructor raises a flag the loop checks between clients.
 */
#include "support/raw_reply_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

RawReplyServer::RawReplyServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
    // The port was left at 0, so bind took a free one, which getsockname wrote back in network
    // byte order.
    port_ = ntohs(addr.sin_port);
    ::listen(listener_, 16);
    thread_ = std::thread([this] { Serve(); });
}

RawReplyServer::~RawReplyServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::string RawReplyServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void RawReplyServer::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Waking every 20 ms lets the loop see stopping_; a blocking accept would hold up the
        // destructor's join.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        // Take the request in, so the client is not cut off while it is still sending.
        char buffer[4096];
        pollfd request{client, POLLIN, 0};
        if (::poll(&request, 1, 1000) > 0) ::recv(client, buffer, sizeof buffer, 0);
        ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
}

}  // namespace testing_support
