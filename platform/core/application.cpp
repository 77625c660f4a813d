#include "platform/core/application.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {
bool headless = true;
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

const std::string& Application::productName() {
    static const std::string name = "Ricochet Duel";
    return name;
}

const std::string& Application::version() {
    static const std::string v = "1.0.0";
    return v;
}

bool Application::isHeadless() {
    return headless;
}
void Application::SetHeadless(bool value) {
    headless = value;
}

void Application::Quit() {
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

bool Application::OpenURL(const std::string& url) {
    // Only web links leave the game.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Log::Warning("Refusing to open a link that is not http or https.");
        return false;
    }
    if (!Opener()) {
        Log::Info("Open link: " + url);
        return true;
    }
    return Opener()(url);
}

}  // namespace engine
