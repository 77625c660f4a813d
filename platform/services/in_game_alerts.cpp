#include "platform/services/in_game_alerts.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/services/service_views.h"
#include "platform/services/text_for_log.h"
#include "platform/ui/event_system.h"

namespace services {

InGameAlerts::InGameAlerts(engine::Engine& engine)
    : tick_(engine, engine::Phase::Input, [this] { Tick(); }) {}

InGameAlerts::~InGameAlerts() {
    // Replaced while an alert is up (a test providing a fake): take the alert off the screen.
    if (engine::GameObject* view = view_.Get()) engine::Destroy(view);
}

void InGameAlerts::Show(Alert alert, const engine::Object* owner) {
    // Every alert can be closed.
    if (alert.buttons.empty()) alert.buttons.push_back({"Ok", {}});
    queue_.push_back({std::move(alert), OwnerRef(owner)});
    if (!showing_) ShowNext();
}

std::vector<engine::ui::Button*> InGameAlerts::buttons() const {
    std::vector<engine::ui::Button*> out;
    for (const auto& b : buttons_)
        if (b) out.push_back(b.Get());
    return out;
}

void InGameAlerts::ShowNext() {
    if (showing_ || queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    showing_ = true;
    AlertView view = BuildAlertView(current_.alert);
    view_.Reset(view.root);
    KeepPressable();
    buttons_.clear();
    for (size_t i = 0; i < view.buttons.size(); ++i) {
        buttons_.emplace_back(view.buttons[i]);
        view.buttons[i]->onClick.AddListener([this, i] { Press(i); });
    }
    engine::Log::Info("Alert: " + TextForLog(current_.alert.title) + " | " +
                      TextForLog(current_.alert.message));
}

void InGameAlerts::Press(size_t index) {
    if (!showing_ || index >= current_.alert.buttons.size()) return;
    Entry closed = std::move(current_);
    current_ = {};
    showing_ = false;
    if (engine::GameObject* view = view_.Get()) engine::Destroy(view);
    view_.Reset();
    buttons_.clear();
    // Closed first, so a callback that shows another alert queues it behind those waiting.
    const auto& onPress = closed.alert.buttons[index].onPress;
    if (onPress && closed.owner.Alive()) onPress();
    ShowNext();
}

void InGameAlerts::Tick() {
    // An alert whose view was destroyed from outside counts as closed without a press, so the
    // queue never stalls behind it.
    if (showing_ && !view_) {
        current_ = {};
        showing_ = false;
        buttons_.clear();
    }
    ShowNext();
    KeepPressable();
}

void InGameAlerts::KeepPressable() {
    // A scene without an event system (or a scene load that took the old one away) must not
    // leave the player in front of an alert that cannot be pressed.
    if (engine::GameObject* view = view_.Get(); view && !engine::ui::EventSystem::current())
        view->AddComponent<engine::ui::EventSystem>();
}

}  // namespace services
