/*
 * Open runs the policy check and passes an accepted link, unchanged, to the Launch of whichever
 * subclass CreateService picked.
 */
#include "platform/services/url_opener.h"

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/services/desktop_url_opener.h"
#include "platform/services/text_for_log.h"
#include "platform/services/url_policy.h"

namespace services {

bool UrlOpener::Open(const std::string& url) {
    std::string why;
    if (!IsOpenableUrl(url, &why)) {
        // Refused text may hold line breaks or control characters, so it is escaped here;
        // LoggedUrlOpener writes its link as is because the policy has already turned those bytes
        // away.
        engine::Log::Warning("Refusing to open the link \"" + TextForLog(url) + "\": " + why + ".");
        return false;
    }
    return Launch(url);
}

std::unique_ptr<UrlOpener> UrlOpener::CreateService(engine::Engine&) {
    if (engine::Application::isHeadless()) return std::make_unique<LoggedUrlOpener>();
    return std::make_unique<DesktopUrlOpener>();
}

bool LoggedUrlOpener::Launch(const std::string& url) {
    engine::Log::Info("OpenURL: " + url);
    return true;
}

}  // namespace services
