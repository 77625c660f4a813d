/*
 * Picks the share service for the run and implements the headless one, which logs the text and
 * reports success without asking anybody.
 */
#include "platform/services/share_sheet.h"

#include <utility>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/services/clipboard_share_sheet.h"
#include "platform/services/text_for_log.h"

namespace services {

std::unique_ptr<ShareSheet> ShareSheet::CreateService(engine::Engine& engine) {
    if (engine::Application::isHeadless()) return std::make_unique<LoggedShareSheet>(engine);
    return std::make_unique<ClipboardShareSheet>(engine);
}

void LoggedShareSheet::Share(const std::string& text, Done done, const engine::Object* owner) {
    engine::Log::Info("Share: " + TextForLog(text));
    // `done` is moved into the posted call because the parameter is gone when it runs.
    if (done) later_.Post([done = std::move(done)] { done(ShareResult::Completed); }, owner);
}

}  // namespace services
