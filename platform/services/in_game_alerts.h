#pragma once
// The alert dialogs drawn by the game itself (service_views.cpp): each alert is logged as
// "Alert: <title> | <message>" when it appears, in the window and headless alike, so a headless
// run shows what a player would have seen, and tests press its buttons through the UI.
#include <deque>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/alert_dialogs.h"
#include "platform/services/main_thread_calls.h"
#include "platform/ui/button.h"

namespace services {

class InGameAlerts : public AlertDialogs {
  public:
    explicit InGameAlerts(engine::Engine& engine);
    ~InGameAlerts() override;

    // Shows at once when nothing else is on screen, else waits its turn.
    void Show(Alert alert, const engine::Object* owner = nullptr) override;

    // The alert on screen (nullptr when none), and its buttons in order.
    engine::GameObject* view() const { return view_.Get(); }
    std::vector<engine::ui::Button*> buttons() const;
    const Alert* current() const { return showing_ ? &current_.alert : nullptr; }
    // Alerts waiting behind the one on screen.
    size_t queued() const { return queue_.size(); }

  private:
    struct Entry {
        Alert alert;
        OwnerRef owner;
    };
    void ShowNext();
    void Press(size_t index);
    void Tick();
    void KeepPressable();

    std::deque<Entry> queue_;
    Entry current_;
    bool showing_ = false;
    engine::Ref<engine::GameObject> view_;
    std::vector<engine::Ref<engine::ui::Button>> buttons_;
    engine::SystemHook tick_;
};

}  // namespace services
