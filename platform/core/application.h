#pragma once
// Facts about the running application and the few things it can ask of its host.
#include <string>

namespace engine {

class Application {
  public:
    static const std::string& productName();
    static const std::string& version();
    static bool isHeadless();
    static void SetHeadless(bool headless);
    // Frames per second the window build paces itself to; 0 or less leaves the default pace.
    // Headless runs step fixed frames and ignore it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // The one way to end the run: the engine stops at the end of the frame.
    static void Quit();
    // Links are opened by services::UrlOpener (platform/services/url_opener.h).
};

}  // namespace engine
