#pragma once
// Alert dialogs: modal, queued, one on screen at a time.
//
//   engine::GetService<services::AlertDialogs>().Show(
//       {"Confirm your purchase", "Do you want to buy it?",
//        {{"Purchase", [this] { Buy(); }}, {"Cancel"}}},
//       this);
//
// A press closes the alert, then calls its button's callback on the main thread, in the frame of
// the press; nothing is ever called inside Show. A button without a callback only closes (the
// cancel button). The next queued alert shows once the one before it has closed.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace services {

struct AlertButton {
    AlertButton(std::string label, std::function<void()> onPress = {})
        : label(std::move(label)), onPress(std::move(onPress)) {}
    AlertButton(const char* label, std::function<void()> onPress = {})
        : AlertButton(std::string(label), std::move(onPress)) {}

    std::string label;
    std::function<void()> onPress;  // empty: a cancel button
};

struct Alert {
    std::string title;
    std::string message;
    std::vector<AlertButton> buttons;  // left to right; none gets a single "Ok"
};

class AlertDialogs {
  public:
    virtual ~AlertDialogs() = default;
    // With an owner, the callbacks are dropped once the owner is destroyed (the alert still shows
    // and closes).
    virtual void Show(Alert alert, const engine::Object* owner = nullptr) = 0;

    // The in-game dialogs, in the window and headless alike.
    static std::unique_ptr<AlertDialogs> CreateService(engine::Engine& engine);
};

}  // namespace services
