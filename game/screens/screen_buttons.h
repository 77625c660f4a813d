#pragma once
// The look of the screens' buttons and the click sound they share (the main menu's own buttons
// leave the sound to the menu's operations: the quiet ones).
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"

namespace screens {

// A text button in the game's style that only calls `onClick`.
engine::ui::ButtonWidget CreateQuietTextButton(engine::GameObject* parent, const std::string& name,
                                               const engine::ui::Layout& layout,
                                               engine::ui::Color color, const std::string& text,
                                               int fontSize, std::function<void()> onClick);
// The same button; a click plays the button sound, then calls `onClick`.
engine::ui::ButtonWidget CreateTextButton(engine::GameObject* parent, const std::string& name,
                                          const engine::ui::Layout& layout, engine::ui::Color color,
                                          const std::string& text, int fontSize,
                                          std::function<void()> onClick);
// A round icon button (an icon of resources/UI/Icons) with the same sound.
engine::ui::ButtonWidget CreateRoundIconButton(engine::GameObject* parent, const std::string& name,
                                               const engine::ui::Layout& layout,
                                               engine::ui::Color color, const std::string& icon,
                                               std::function<void()> onClick);

}  // namespace screens
