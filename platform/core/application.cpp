#include "platform/core/application.h"

#include "platform/core/engine.h"

namespace engine {
namespace {
bool headless = true;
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

}  // namespace engine
