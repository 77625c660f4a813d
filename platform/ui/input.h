#pragma once
// The primary pointer, frame by frame, in the style of game scripts: GetMouseButtonDown(0) in
// the frame of a press, GetMouseButton(0) while held, GetMouseButtonUp(0) in the frame of the
// release; the same pointer seen as touch 0.
//
// Pointer events are queued by FeedPointer and applied at the start of the next input phase,
// before any UI event or Update runs. A frame applies the queued events in order up to and
// including the first press or release; the rest wait for the following frames. So every press
// and every release gets a frame of its own, at its own position: a down and an up fed within
// one frame give a frame in which the button went down, then a frame in which it went up.
// A down while already pressed, or an up while released, only moves the pointer.
//
// The state belongs to the current engine: it hooks itself into the engine's input phase on
// first use and starts afresh when a new engine replaces the old one.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/ui/pointer_source.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// The few keyboard keys a desktop build reads: developer tools only, a phone has no keyboard.
enum class KeyCode { F9 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};  // since the last frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Only button 0, the primary pointer, exists; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The last position the pointer was at; it stays there after a release.
    static glm::vec2 mousePosition();

    // 1 from the frame of the press through the frame of the release, otherwise 0.
    static int touchCount();
    // Index 0 while touchCount() is 1; any other index is logged and gives an empty touch.
    static Touch GetTouch(int index);

    static void FeedPointer(const PointerEvent& event);

    // True in the frame after a press of the key was fed (one press, one frame).
    static bool GetKeyDown(KeyCode key);
    static void FeedKey(KeyCode key);

    static void AddSource(std::shared_ptr<PointerSource> source);
    static void RemoveSource(const PointerSource* source);

    // Called in every input phase once the frame's pointer state is applied; the event system
    // dispatches UI events from here, so they come before every Update.
    static uint64_t AddFrameListener(std::function<void()> listener);
    static void RemoveFrameListener(uint64_t id);
};

}  // namespace engine
