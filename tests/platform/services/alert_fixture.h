#pragma once
// The in-game alerts over a portrait screen canvas with an event system, and taps through the
// real pointer input.
#include <string>
#include <vector>

#include "platform/services/in_game_alerts.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fixture.h"

namespace services_testing {

class AlertTest : public ui_testing::UiTest {
  protected:
    services::InGameAlerts& alerts() {
        return dynamic_cast<services::InGameAlerts&>(
            engine().services().Get<services::AlertDialogs>());
    }
    // Where the shown alert's panel is on the screen.
    engine::ui::Rect PanelRect() {
        engine::Transform* panel = alerts().view()->transform()->Find("Panel");
        EXPECT_NE(panel, nullptr) << "no alert is shown";
        return panel ? panel->gameObject()->GetComponent<engine::ui::Graphic>()->ScreenRect()
                     : engine::ui::Rect{};
    }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    void Tap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        Tap(button->GetComponent<engine::ui::Graphic>()->ScreenRect().center());
    }
    // The on-screen button with this label.
    engine::ui::Button* Button(const std::string& label) {
        for (engine::ui::Button* b : alerts().buttons())
            if (Label(b) == label) return b;
        return nullptr;
    }
    static std::string Label(const engine::ui::Button* b) {
        auto* text = b->gameObject()->GetComponentInChildren<engine::ui::Text>();
        return text ? text->text : std::string();
    }
    std::string Title() {
        const services::Alert* a = alerts().current();
        return a ? a->title : std::string("(none)");
    }
    // Log lines that start with "Alert: ", in order.
    std::vector<std::string> AlertLines() const {
        std::vector<std::string> out;
        for (const auto& e : log().Entries())
            if (e.message.rfind("Alert: ", 0) == 0) out.push_back(e.message);
        return out;
    }
};

}  // namespace services_testing
