#pragma once
// Frees on a thread of its own what a game frame lets go of. Giving megabytes back to the system
// (a decoded picture, a video decoder with its frames) costs the freeing thread milliseconds of
// page-table work and of stopping the other cores' address caches, and a decoder's end waits for
// its worker; a frame can spare neither.
#include <memory>

namespace engine {

class DeferredFree {
  public:
    // Drops `thing` on the freeing thread, in the order given; at once, on the calling thread,
    // once that thread has ended (at exit).
    static void Later(std::shared_ptr<const void> thing);
};

}  // namespace engine
