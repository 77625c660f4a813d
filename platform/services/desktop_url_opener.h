#pragma once
// The window build's link opener: the desktop's opener program (xdg-open) started with the link
// as its one argument, with no shell in between, its output kept out of the game's log.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/services/url_opener.h"

namespace services {

class DesktopUrlOpener : public UrlOpener {
  public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;

  protected:
    bool Launch(const std::string& url) override;

  private:
    // Collects the openers that have finished, without waiting for any.
    void Reap();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace services
