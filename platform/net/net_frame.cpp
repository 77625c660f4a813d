/*
 * Runs the client's Poll in the Input phase; the hook refers to the client and must not outlive
 * it.
 */
#include "platform/net/net_frame.h"

#include "platform/net/http_client.h"

namespace net {

engine::SystemHook NetFrame::Hook(engine::Engine& engine, HttpClient& client) {
    return engine::SystemHook(engine, engine::Phase::Input, [&client] {
        if (client.WaitsForReplies() && client.InFlight() > 0) client.WaitForAll();
        client.Poll();
    });
}

}  // namespace net
