/*
 * Feeds hand-built SDL events to an SdlPointer and checks the pointer events it gives back. Mouse
 * positions arrive in window units and finger positions as fractions of the window, both measured
 * from the top left; both come out in drawable pixels measured from the bottom left. SetSizes
 * comes first in each test, because the conversion depends on both sizes. Translate also filters:
 * an event that does not belong to the pointer gives an empty result.
 */
#include "platform/render/sdl_pointer.h"

#include <SDL_events.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlPointerTest, MouseIsFlippedToBottomLeftDrawablePixels) {
    SdlPointer p;
    p.SetSizes(540, 960, 1080, 1920);  // a high-density screen doubles the pixels
    const auto down = p.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, PointerEventType::Down);
    // Twice the density gives x = 10 * 2 = 20, and the top edge y = 0 becomes 1920 - 0 = 1920.
    EXPECT_EQ(down->position, glm::vec2(20, 1920));
    const auto move = p.Translate(Mouse(SDL_MOUSEMOTION, 270, 960));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, PointerEventType::Move);
    EXPECT_EQ(move->position, glm::vec2(540, 0));
    EXPECT_EQ(p.Translate(Mouse(SDL_MOUSEBUTTONUP, 1, 1))->type, PointerEventType::Up);
    // Only the left button is the pointer; SDL's mouse copies of touches are dropped.
    EXPECT_FALSE(p.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(p.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(p.Translate(Mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID)));
}

TEST(SdlPointerTest, FirstFingerIsThePointerUntilItLifts) {
    SdlPointer p;
    p.SetSizes(540, 960, 540, 960);
    auto e = p.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, PointerEventType::Down);
    // x = 0.5 * 540 = 270 and y = (1 - 0.25) * 960 = 720.
    EXPECT_EQ(e->position, glm::vec2(270, 720));
    EXPECT_FALSE(p.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f))) << "a second finger";
    EXPECT_FALSE(p.Translate(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f)));
    // Lifting finger 8 must not end the press, which belongs to finger 7.
    EXPECT_FALSE(p.Translate(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f)));
    e = p.Translate(Finger(SDL_FINGERMOTION, 7, 0.f, 1.f));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->position, glm::vec2(0, 0));
    EXPECT_EQ(p.Translate(Finger(SDL_FINGERUP, 7, 0.f, 1.f))->type, PointerEventType::Up);
    // Once lifted, the next finger down takes over.
    EXPECT_TRUE(p.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
}

}  // namespace
