#pragma once
// The look of the screens' buttons and the click sound they share.
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"

namespace screens {

// A text button in the game's style; a click plays the button sound, then calls `onClick`.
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
