#pragma once
// The widgets of the platform services' in-game views: the alert dialog and the toast.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/services/alert_dialogs.h"
#include "platform/ui/button.h"

namespace services {

struct AlertView {
    engine::GameObject* root = nullptr;        // a root canvas above the screens
    std::vector<engine::ui::Button*> buttons;  // in the alert's order
};

// A dim blocker over the whole screen that catches every touch, and on it a panel with the
// title, the message wrapped to the panel's width, and the buttons in a row. Buttons with a
// callback are drawn as actions, those without as cancel buttons.
AlertView BuildAlertView(const Alert& alert);

// A short line near the bottom of the screen, above everything, that catches no touches.
engine::GameObject* BuildToastView(const std::string& text);

// Lines that `text` takes when wrapped at `width` canvas units, from an average glyph width of
// `emWidth` times the font size; the views size themselves with it, headless runs included.
int EstimateLines(const std::string& text, float width, int fontSize, float emWidth);

}  // namespace services
