// Window-mode cost of the arena at 540×960: median and 95th-percentile frame time (unpaced,
// vsync off: engine step + draw + swap), time from start to the first presented frame, and
// peak memory. Needs a display: run under `xvfb-run -a -s "-screen 0 540x960x24"`.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "game/scenes.h"
#include "gameplay/game_manager.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"
#include "platform/net/http_client.h"
#include "platform/render/window.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const auto dataDir = std::filesystem::temp_directory_path() / ("window_frame_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    data::DataDirectory::Set(dataDir.string());
    engine::Random::InitState(1);

    std::string error;
    auto window = engine::render::Window::Open({"window_frame", 540, 960, false}, &error);
    if (!window) {
        std::fprintf(stderr, "window_frame: %s\n", error.c_str());
        return 2;
    }
    if (!RegisterScenes(&error)) {
        std::fprintf(stderr, "window_frame: %s\n", error.c_str());
        return 2;
    }
    double firstFrameMs = 0;
    std::vector<double> times;
    {
        engine::Engine eng;
        net::HttpClient::Instance().SetWaitForReplies(false);
        eng.AddSystem(engine::Phase::Render, [&] { window->Render(); });
        // The level itself, not the menu in front of it.
        GameManager::Instance().ReloadGame = true;
        eng.LoadSceneNow("GamePlay");
        auto last = Clock::now();
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents();
            eng.Step(1.0 / 60.0);
            window->Present();
            glFinish();  // count the whole frame, not just its submission
            const auto now = Clock::now();
            if (i == 0)
                firstFrameMs = std::chrono::duration<double, std::milli>(now - start).count();
            else
                times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    }
    std::filesystem::remove_all(dataDir);
    std::sort(times.begin(), times.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window_frame %dx%d, %d frames\n", window->width(), window->height(), frames);
    std::printf("  frame time median  %.2f ms\n", times[times.size() / 2]);
    std::printf("  frame time p95     %.2f ms\n", times[times.size() * 95 / 100]);
    std::printf("  first frame        %.1f ms after start\n", firstFrameMs);
    std::printf("  peak memory        %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
