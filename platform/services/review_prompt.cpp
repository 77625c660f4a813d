#include "platform/services/review_prompt.h"

#include <string>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/services/alert_dialogs.h"
#include "platform/services/toast.h"

namespace services {

std::unique_ptr<ReviewPrompt> ReviewPrompt::CreateService(engine::Engine& engine) {
    if (engine::Application::isHeadless()) return std::make_unique<LoggedReviewPrompt>();
    // Made first, so the alerts outlive the prompt that uses them.
    engine.services().Get<AlertDialogs>();
    return std::make_unique<InGameReviewPrompt>(engine);
}

void LoggedReviewPrompt::Request() {
    engine::Log::Info("Review prompt");
}

void InGameReviewPrompt::Request() {
    Alert alert{
        "Enjoying " + engine::Application::productName() + "?", "Tap a star to rate it.", {}};
    for (int stars = 1; stars <= 5; ++stars)
        alert.buttons.push_back({std::to_string(stars) + " \u2605", [stars] {
                                     engine::Log::Info("Review: rated " + std::to_string(stars) +
                                                       " of 5");
                                     Toast::Show("Thanks for rating!");
                                 }});
    alert.buttons.push_back({"Later", {}});
    // Looked up each time: a test may have put other alerts in place since.
    engine_.services().Get<AlertDialogs>().Show(std::move(alert));
}

}  // namespace services
