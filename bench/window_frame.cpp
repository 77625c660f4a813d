// Window-mode cost of the arena at 540×960: median, 95th-percentile and longest frame time
// (unpaced, vsync off: engine step + draw + swap) of the first level's opening ("arena"), of a
// level with nine enemies and four hurdles that the bot plays, with its shots, hits and falls
// ("play"), and of an empty window that only clears and presents ("empty"), all measured in the
// same run; time from start to the first presented frame; peak memory. Needs a display: run
// under `xvfb-run -a -s "-screen 0 540x960x24"`.
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/scenes.h"
#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"
#include "platform/net/http_client.h"
#include "platform/render/window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stats {
    double median = 0, p95 = 0, longest = 0;
};

// Runs `frames` frames of `step` (after which the frame is presented and finished) and gives
// the times between presented frames, leaving out the first.
Stats Measure(engine::render::Window& window, int frames, const std::function<void()>& step,
              double* firstFrameMs = nullptr, Clock::time_point start = Clock::now()) {
    std::vector<double> times;
    auto last = Clock::now();
    for (int i = 0; i < frames; ++i) {
        window.PumpEvents();
        step();
        window.Present();
        glFinish();  // count the whole frame, not just its submission
        const auto now = Clock::now();
        if (i == 0) {
            if (firstFrameMs)
                *firstFrameMs = std::chrono::duration<double, std::milli>(now - start).count();
        } else {
            times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        }
        last = now;
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100], times.back()};
}

void Print(const char* what, const Stats& s) {
    std::printf("  %-6s frame time median %6.2f ms   p95 %6.2f ms   longest %6.2f ms\n", what,
                s.median, s.p95, s.longest);
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("window_frame_" + std::to_string(getpid()));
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
    Stats arena, play, empty;
    int playEnemies = 0, playStanding = 0;
    {
        engine::Engine eng;
        net::HttpClient::Instance().SetWaitForReplies(false);
        eng.AddSystem(engine::Phase::Render, [&] { window->Render(); });
        // The level itself, not the menu in front of it.
        GameManager::Instance().ReloadGame = true;
        eng.LoadSceneNow("GamePlay");
        arena = Measure(
            *window, frames, [&] { eng.Step(1.0 / 60.0); }, &firstFrameMs, start);
    }
    {
        engine::Engine eng;
        net::HttpClient::Instance().SetWaitForReplies(false);
        auto save = std::make_shared<Quillmark::Lumora::Generic::SaveData>();
        save->EnemyTeamSize = 9;
        save->numberOfHurdels = 4;
        save->Level = 2;
        Quillmark::Lumora::Generic::SaveData::Instance = save;
        eng.AddSystem(engine::Phase::Render, [&] { window->Render(); });
        GameManager::Instance().ReloadGame = true;
        eng.LoadSceneNow("GamePlay");
        engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
        play = Measure(*window, frames, [&] { eng.Step(1.0 / 60.0); });
        playEnemies =
            static_cast<int>(engine::GameObject::Find("EnemyTeam")->transform()->childCount());
        for (auto* t : engine::GameObject::Find("EnemyTeam")->transform()->children())
            playStanding += t->gameObject()->activeSelf();
    }
    {
        // The floor under every frame: the same window cleared and presented, nothing drawn.
        empty = Measure(*window, frames, [&] {
            glViewport(0, 0, window->width(), window->height());
            glClearColor(0.07f, 0.08f, 0.12f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });
    }
    std::filesystem::remove_all(dataDir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window_frame %dx%d, %d frames each\n", window->width(), window->height(), frames);
    Print("arena", arena);
    Print("play", play);
    std::printf("         (%d enemies, %d still standing at the end)\n", playEnemies, playStanding);
    Print("empty", empty);
    std::printf("  first frame        %.1f ms after start\n", firstFrameMs);
    std::printf("  peak memory        %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
