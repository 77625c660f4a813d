#include "platform/core/application.h"

#include "platform/core/engine.h"
#include "platform/core/per_engine.h"

namespace engine {
namespace {
bool headless = true;
// A setting of the run, like everything a game sets while it runs.
PerEngine<int> targetRate{-1};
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

int Application::targetFrameRate() {
    return targetRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    targetRate = framesPerSecond;
}

void Application::Quit() {
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

}  // namespace engine
