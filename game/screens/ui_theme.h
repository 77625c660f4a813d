#pragma once
// The look shared by the game's screens: the UI sprites with their nine-slice borders, and the
// palette. The borders are those tools/art/ui_sprites.py draws the sprites with.
#include <string>

#include "platform/ui/ui_factory.h"

namespace screens::theme {

using engine::ui::Color;
using engine::ui::ImageStyle;
using engine::ui::Insets;

// Sprites are drawn at twice the size they take on a 540 x 960 canvas, so they stay sharp on
// larger screens.
inline constexpr float kSpriteScale = 0.5f;

inline constexpr Color kInk{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1.f};
inline constexpr Color kPanel{0.16f, 0.18f, 0.25f, 0.96f};
inline constexpr Color kPrimary{0.30f, 0.78f, 0.42f, 1.f};
inline constexpr Color kSecondary{0.28f, 0.56f, 0.95f, 1.f};
inline constexpr Color kDanger{0.92f, 0.36f, 0.32f, 1.f};
inline constexpr Color kGold{1.f, 0.80f, 0.25f, 1.f};
inline constexpr Color kMuted{0.45f, 0.48f, 0.56f, 1.f};
inline constexpr Color kShade{0.f, 0.f, 0.f, 0.45f};

// A rounded button face over a darker lip.
inline ImageStyle Button(Color color) {
    return {.sprite = "UI/Button",
            .color = color,
            .border = {40, 48, 40, 40},
            .borderScale = kSpriteScale};
}
// A rounded rectangle: dialogs, cards, flat buttons.
inline ImageStyle Panel(Color color) {
    return {.sprite = "UI/Panel",
            .color = color,
            .border = Insets::All(40),
            .borderScale = kSpriteScale};
}
// The outline of Panel (draw it without the middle: Image::fillCenter = false).
inline ImageStyle PanelOutline(Color color) {
    return {.sprite = "UI/PanelOutline",
            .color = color,
            .border = Insets::All(40),
            .borderScale = kSpriteScale};
}
// Fully rounded ends at any length; `height` is the height it is drawn at.
inline ImageStyle Pill(Color color, float height) {
    return {.sprite = "UI/Pill",
            .color = color,
            .border = {32, 31, 32, 31},
            .borderScale = height / 64.f};
}
// A soft shade to lay under a panel, a little larger than it.
inline ImageStyle Shadow(Color color = kShade) {
    return {.sprite = "UI/Shadow",
            .color = color,
            .border = Insets::All(60),
            .borderScale = kSpriteScale};
}
inline ImageStyle Circle(Color color) {
    return {.sprite = "UI/Circle", .color = color};
}
inline ImageStyle Knob(Color color) {
    return {.sprite = "UI/Knob", .color = color};
}

// An icon of resources/UI/Icons: Pause, Play, Gear, ArrowLeft, ArrowRight, Star, Share, Lock,
// Coin, Close, SoundOn, SoundOff, Check, Home, Restart.
inline ImageStyle Icon(const std::string& name, Color color = kInk) {
    return {.sprite = "UI/Icons/" + name, .color = color};
}

}  // namespace screens::theme
