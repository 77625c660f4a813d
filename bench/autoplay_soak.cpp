// Soak: 200 autoplay levels, one after another on the same save, each with its own seed. Every
// level must end within ten minutes of game time. Prints the count, wins, losses and the longest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "bench/level_support.h"
#include "game/autoplay.h"
#include "gameplay/app_controller.h"

namespace {

constexpr int kLevels = 200;
constexpr long kTenMinutes = 10 * 60 * 60;  // frames at 60 per second

void BM_AutoplaySoak(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "ricochet-soak";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        int won = 0, lost = 0, unfinished = 0, maxEnemies = 0;
        double longest = 0;
        for (int level = 0; level < kLevels; ++level) {
            StartFreshRun(dir, 1000 + level);
            engine::Engine e;
            LoadLevelScene();
            engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
            // The level ends when it is won or lost; the bot then goes on through the result
            // (and the level reloads), so its outcome is read the frame it is known.
            long frame = 0;
            bool isWon = false, isLost = false;
            while (!e.QuitRequested() && frame < kTenMinutes) {
                e.Step(1.0 / 60);
                ++frame;
                auto* controller = engine::FindObjectOfType<AppController>(true);
                isWon = controller && controller->gameIsWin;
                isLost = controller && controller->gameIsLoose;
                if (isWon || isLost) break;
            }
            if (isWon)
                ++won;
            else if (isLost)
                ++lost;
            else
                ++unfinished;
            longest = std::max(longest, frame / 60.0);
            maxEnemies =
                std::max(maxEnemies, Quillmark::Lumora::Generic::SaveData::Instance->EnemyTeamSize);
        }
        std::printf(
            "soak: %d levels played, %d won, %d lost, %d unfinished after ten minutes; "
            "longest %.1f s of game time; enemy team reached %d\n",
            kLevels, won, lost, unfinished, longest, maxEnemies);
        state.counters["levels"] = kLevels;
        state.counters["unfinished"] = unfinished;
        state.counters["longest_s"] = longest;
    }
}

}  // namespace

BENCHMARK(BM_AutoplaySoak)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
