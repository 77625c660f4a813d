#include "platform/net/net_frame.h"

#include "platform/core/engine.h"
#include "platform/net/http_client.h"

namespace net {

uint64_t NetFrame::Install(engine::Engine& engine, bool waitForReplies) {
    return engine.AddSystem(engine::Phase::Input, [waitForReplies] {
        HttpClient& client = HttpClient::Instance();
        if (waitForReplies && client.InFlight() > 0) client.WaitForAll();
        client.Poll();
    });
}

}  // namespace net
