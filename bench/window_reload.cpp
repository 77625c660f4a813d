// Window-mode cost of leaving a level: the scene "GamePlay" reloaded every 60 frames while the
// level is drawn at 540×960, as a player going back to the menu meets it. Prints the longest
// frame that held a reload beside the median frame. Goal: no reload frame over 16 ms.
// Needs a display: run under `xvfb-run -a -s "-screen 0 540x960x24"`.
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/scenes.h"
#include "gameplay/game_manager.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"
#include "platform/net/http_client.h"
#include "platform/render/window.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const int reloads = argc > 1 ? std::max(3, std::atoi(argv[1])) : 10;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("window_reload_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    data::DataDirectory::Set(dataDir.string());
    engine::Random::InitState(1);

    std::string error;
    auto window = engine::render::Window::Open({"window_reload", 540, 960, false}, &error);
    if (!window || !RegisterScenes(&error)) {
        std::fprintf(stderr, "window_reload: %s\n", error.c_str());
        return 2;
    }
    std::vector<double> reloadFrames, otherFrames;
    {
        engine::Engine eng;
        net::HttpClient::Instance().SetWaitForReplies(false);
        eng.AddSystem(engine::Phase::Render, [&] { window->Render(); });
        GameManager::Instance().ReloadGame = true;
        eng.LoadSceneNow("GamePlay");
        for (int r = 0; r <= reloads; ++r) {
            for (int i = 0; i < 60; ++i) {
                const bool reload = r > 0 && i == 0;
                if (reload) {
                    GameManager::Instance().ReloadGame = true;
                    eng.LoadScene("GamePlay");
                }
                const auto before = Clock::now();
                window->PumpEvents();
                eng.Step(1.0 / 60.0);
                window->Present();
                glFinish();
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count();
                // The switch happens at the end of the frame it was asked in; the next frame draws
                // the new scene first, so both count as the reload's.
                if (r > 0 && i <= 1)
                    reloadFrames.push_back(ms);
                else if (r > 0)
                    otherFrames.push_back(ms);
            }
        }
    }
    std::filesystem::remove_all(dataDir);
    std::sort(reloadFrames.begin(), reloadFrames.end());
    std::sort(otherFrames.begin(), otherFrames.end());
    std::printf("window_reload %dx%d, %d reloads of GamePlay\n", window->width(), window->height(),
                reloads);
    std::printf("  reload frame longest  %.2f ms (goal: under 16 ms)\n", reloadFrames.back());
    std::printf("  reload frame median   %.2f ms\n", reloadFrames[reloadFrames.size() / 2]);
    std::printf("  other frames median   %.2f ms\n", otherFrames[otherFrames.size() / 2]);
    return 0;
}
