#pragma once
// The pieces the main menu and its settings and exit screens are built from: captioned round icon
// buttons and the modal card the two screens sit on (their text buttons: screen_buttons.h).
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"

namespace screens {

// A round button of `diameter` with a caption under it, centred in its parent (an IconStrip
// places it). The face is empty: the caller draws the icon into `button->gameObject()`.
engine::ui::ButtonWidget CreateCaptionedIcon(engine::GameObject* parent, const std::string& name,
                                             float diameter, engine::ui::Color color,
                                             const std::string& caption,
                                             std::function<void()> onClick);

// A full-screen shade that keeps touches off the menu, with a card of `size` in its middle.
// Returns the shade (the screen's root, built inactive); the card is its child "Card".
engine::GameObject* CreateModalCard(engine::GameObject* parent, const std::string& name,
                                    glm::vec2 size);

}  // namespace screens
