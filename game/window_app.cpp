#include "game/window_app.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>

#include "kit/settings/lumo_settings.h"
#include "platform/core/application.h"
#include "platform/core/image.h"
#include "platform/core/log.h"

std::unique_ptr<engine::render::Window> OpenGameWindow(std::string* error) {
    // The window takes the game's orientation from the kit settings.
    engine::render::WindowSettings settings;
    using Quillmark::Lumora::Settings::LumoSettings;
    if (LumoSettings::Instance().ProjectOrientation == Quillmark::Shared::Orientation::Landscape)
        std::swap(settings.width, settings.height);
    return engine::render::Window::Open(settings, error);
}

int RunWindowed(engine::Engine& eng, engine::render::Window& window, const Options& options) {
    using Clock = std::chrono::steady_clock;
    // Displays without a working swap interval (Xvfb) would otherwise run as fast as they can;
    // the game may ask for another pace while it runs.
    constexpr auto kFrameBudget = std::chrono::duration<double>(1.0 / 60.0);
    auto budget = [&] {
        const int rate = engine::Application::targetFrameRate();
        return rate > 0 ? std::chrono::duration<double>(1.0 / rate) : kFrameBudget;
    };
    const bool wantShot = !options.screenshot.empty();
    long frame = 0;
    std::optional<engine::Image> shot;
    const uint64_t renderSystem = eng.AddSystem(engine::Phase::Render, [&] {
        window.Render();
        if (wantShot && options.frames && frame == *options.frames - 1) shot = window.ReadPixels();
    });

    double dt = kFrameBudget.count();
    auto frameStart = Clock::now();
    for (; !eng.QuitRequested(); ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (!window.PumpEvents()) break;
        eng.Step(dt);
        window.Present();
        const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(budget());
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        const auto now = Clock::now();
        // A screenshot run steps by exactly one budget a frame, so that the same seed and the
        // same input give the same picture however the machine keeps time.
        dt = wantShot ? kFrameBudget.count()
                      : std::chrono::duration<double>(now - frameStart).count();
        frameStart = now;
    }
    eng.RemoveSystem(renderSystem);

    if (!wantShot) return 0;
    if (!shot) {
        // Closed early: the scene is still there, so draw its last state once more.
        window.Render();
        shot = window.ReadPixels();
    }
    std::string error;
    if (!engine::WritePng(options.screenshot, *shot, &error)) {
        std::fprintf(stderr, "ricochet: cannot write the screenshot %s: %s\n",
                     options.screenshot.c_str(), error.c_str());
        return 1;
    }
    engine::Log::Info("Screenshot written to " + options.screenshot);
    return 0;
}
