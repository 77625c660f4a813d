#pragma once
// Turns SDL mouse and touch events into the primary pointer's events. The left mouse button
// and the first finger down are the primary pointer; SDL's top-left window coordinates become
// the UI's bottom-left pixel coordinates of the drawable.
#include <cstdint>
#include <optional>

#include "platform/ui/pointer_source.h"

// SDL's event type, so that the window's header does not bring in SDL.
union SDL_Event;

namespace engine::render {

class SdlPointer {
  public:
    // windowW/H: the window in SDL's coordinates; drawableW/H: its pixels (they differ on
    // high-density screens).
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    std::optional<PointerEvent> Translate(const SDL_Event& event);

  private:
    glm::vec2 FromWindow(float x, float y) const;
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace engine::render
