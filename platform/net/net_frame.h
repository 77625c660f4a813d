#pragma once
// Hooks the HTTP client into the engine's frame: one poll per frame at the start of the frame.
// Headless runs wait for requests in flight before the frame goes on, so their outcome never
// depends on the machine's or the server's speed.
#include <cstdint>

namespace engine {
class Engine;
}

namespace net {

class NetFrame {
  public:
    static uint64_t Install(engine::Engine& engine, bool waitForReplies);
};

}  // namespace net
