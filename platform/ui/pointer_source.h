#pragma once
// The platform-neutral way pointer input reaches the engine: the window build turns mouse and
// touch events into PointerEvents, scripted input reads them from a file, tests feed them.
#include <glm/vec2.hpp>

namespace engine {

enum class PointerEventType { Down, Move, Up };

// One change of the primary pointer (the mouse, or the first touch on a phone), in screen
// pixels with the origin at the bottom-left corner.
struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    glm::vec2 position{0.f};
};

// A producer of pointer events, polled at the start of every input phase before the queued
// events are applied, so that what it feeds in Poll is seen in the same frame.
class PointerSource {
  public:
    virtual ~PointerSource() = default;
    virtual void Poll() = 0;
};

}  // namespace engine
