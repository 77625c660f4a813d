#include "support/recording_services.h"

#include <utility>

namespace testing_support {

void RecordingAlerts::Show(services::Alert alert, const engine::Object* owner) {
    shown.push_back(std::move(alert));
    owners_.emplace_back(owner);
}

bool RecordingAlerts::Press(const std::string& label) {
    if (shown.empty()) return false;
    for (const auto& button : shown.back().buttons) {
        if (button.label != label) continue;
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
    pending_ = std::move(done);
    owner_ = services::OwnerRef(owner);
}

bool RecordingShareSheet::Finish(services::ShareResult result) {
    if (!pending_) return false;
    Done done = std::move(pending_);
    pending_ = {};
    if (owner_.Alive()) done(result);
    return true;
}

}  // namespace testing_support
