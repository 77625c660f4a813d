/*
 * Stands in for the services behind a menu: requests are stored for the test to read, and alert
 * and share callbacks run only through Press and Finish, if the owner is still alive.
 * ProvideMenuServices installs the fakes together.
 */
#include "support/recording_services.h"

#include <memory>
#include <utility>

#include "platform/core/engine.h"

namespace testing_support {

void RecordingAlerts::Show(services::Alert alert, const engine::Object* owner) {
    shown.push_back(std::move(alert));
    // Grows in step with `shown`, so the last entry of each belongs to the same alert.
    owners_.emplace_back(owner);
}

bool RecordingAlerts::Press(const std::string& label) {
    if (shown.empty()) return false;
    for (const auto& button : shown.back().buttons) {
        if (button.label != label) continue;
        // A button without a callback still counts as pressed. The alert stays in `shown`, so it
        // can be pressed again.
        if (button.onPress && owners_.back().Alive()) button.onPress();
        return true;
    }
    return false;
}

std::vector<std::string> RecordingAlerts::titles() const {
    std::vector<std::string> out;
    for (const auto& a : shown) out.push_back(a.title);
    return out;
}

bool RecordingUrlOpener::Launch(const std::string& url) {
    opened.push_back(url);
    return true;
}

void RecordingShareSheet::Share(const std::string& text, Done done, const engine::Object* owner) {
    shared.push_back(text);
    // Replaces an earlier share that was not answered; its callback is never run.
    pending_ = std::move(done);
    owner_ = services::OwnerRef(owner);
}

bool RecordingShareSheet::Finish(services::ShareResult result) {
    if (!pending_) return false;
    Done done = std::move(pending_);
    // Emptied before the call, or a callback that shares again would lose its new pending answer.
    pending_ = {};
    if (owner_.Alive()) done(result);
    return true;
}

std::tuple<RecordingAlerts*, RecordingUrlOpener*, RecordingShareSheet*, RecordingReviewPrompt*>
ProvideMenuServices(engine::Engine& engine) {
    auto& services = engine.services();
    return {&services.Provide<services::AlertDialogs>(std::make_unique<RecordingAlerts>()),
            &services.Provide<services::UrlOpener>(std::make_unique<RecordingUrlOpener>()),
            &services.Provide<services::ShareSheet>(std::make_unique<RecordingShareSheet>()),
            &services.Provide<services::ReviewPrompt>(std::make_unique<RecordingReviewPrompt>())};
}

}  // namespace testing_support
