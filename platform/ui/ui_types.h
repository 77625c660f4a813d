#pragma once
// Colours, screen rectangles and listener lists of the UI.
//
// Screen space is in pixels with the origin at the bottom-left corner of the screen, x to the
// right and y up. Pointer positions use the same convention (a window build flips its
// top-left mouse coordinates before feeding them).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "platform/core/event.h"

namespace engine::ui {

using Color = glm::vec4;  // r, g, b, a in 0..1

struct Rect {
    float x = 0, y = 0;  // bottom-left corner
    float width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Half-open, so that a point on an edge shared by two rectangles is in only one of them.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
    bool operator==(const Rect&) const = default;
};

// Distances in from each side of a rectangle.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;

    static Insets All(float d) { return {d, d, d, d}; }
    bool operator==(const Insets&) const = default;
};

// The listener list of a widget (a button's onClick, a slider's onValueChanged).
template <class... Args>
class UIEvent : public Event<Args...> {
  public:
    uint64_t AddListener(typename Event<Args...>::Handler handler, const void* key = nullptr) {
        return this->Add(std::move(handler), key);
    }
    bool RemoveListener(const void* key) { return this->Remove(key); }
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine::ui
