/*
 * Translates one SDL event at a time into at most one pointer event in drawable pixels, with y
 * pointing up. Mouse positions are scaled from window to drawable size using what SetSizes stored,
 * while finger positions are scaled directly by the drawable. The only state kept between events
 * is which finger is being followed, so events must arrive in SDL's order and SetSizes must be
 * called whenever a size changes.
 */
#include "platform/render/sdl_pointer.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <algorithm>

namespace engine::render {

// Sizes are kept at 1 or more because FromWindow divides by the window's.
void SdlPointer::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    drawableW_ = std::max(drawableW, 1);
    drawableH_ = std::max(drawableH, 1);
}

// With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200,
// 1100).
glm::vec2 SdlPointer::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(drawableH_) - y * sy};
}

std::optional<PointerEvent> SdlPointer::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            return PointerEvent{
                e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))};
        // Motion is passed on whether or not a button is held, so hovering also gives Move events.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return PointerEvent{PointerEventType::Move, FromWindow(static_cast<float>(e.motion.x),
                                                                   static_cast<float>(e.motion.y))};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const glm::vec2 at{e.tfinger.x * static_cast<float>(drawableW_),
                               (1.f - e.tfinger.y) * static_cast<float>(drawableH_)};
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) return std::nullopt;  // only the first finger is the pointer
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                return PointerEvent{PointerEventType::Down, at};
            }
            // Other fingers are ignored until the followed one lifts. After that, one already
            // resting on the screen still gives nothing; the next finger to touch down takes over.
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return std::nullopt;
            if (e.type == SDL_FINGERUP) {
                fingerDown_ = false;
                return PointerEvent{PointerEventType::Up, at};
            }
            return PointerEvent{PointerEventType::Move, at};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace engine::render
