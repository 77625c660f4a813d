#pragma once
// Hooks an HTTP client into the engine's frame: one poll per frame at the start of the frame.
// Headless runs wait for requests in flight before the frame goes on, so their outcome never
// depends on the machine's or the server's speed.
#include "platform/core/engine.h"

namespace net {

class HttpClient;

class NetFrame {
  public:
    static engine::SystemHook Hook(engine::Engine& engine, HttpClient& client);
};

}  // namespace net
