#pragma once
// Facts about the running application and the few things it can ask of its host.
#include <functional>
#include <string>

namespace engine {

class Application {
  public:
    static const std::string& productName();
    static const std::string& version();
    static bool isHeadless();
    static void SetHeadless(bool headless);
    static void Quit();
    // How links are opened is the platform's business; the desktop build installs an opener.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static bool OpenURL(const std::string& url);
};

}  // namespace engine
