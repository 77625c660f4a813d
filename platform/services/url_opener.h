#pragma once
// Opening a link outside the game (the browser, the store).
//
//   engine::GetService<services::UrlOpener>().Open(url);
//
// Every implementation goes through the same policy first (url_policy.h): a refused link is a
// warning and opens nothing. Headless runs never start a program; they log "OpenURL: <url>".
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace services {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the link was handed on.
    bool Open(const std::string& url);

    // The desktop's opener in the window, the log line headless.
    static std::unique_ptr<UrlOpener> CreateService(engine::Engine& engine);

  protected:
    // Only ever called with a link the policy accepts.
    virtual bool Launch(const std::string& url) = 0;
};

// Headless: the link goes to the log, nothing is started.
class LoggedUrlOpener : public UrlOpener {
  protected:
    bool Launch(const std::string& url) override;
};

}  // namespace services
