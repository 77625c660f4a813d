// The frame in which the scene "GamePlay" is reloaded, as a player leaving a level meets it: the
// old scene torn down, the three screens, the arena and its navigation mesh built anew. Headless,
// so it counts the engine's work and not the drawing. Goal: well under a 16 ms frame.
#include <benchmark/benchmark.h>

#include "bench/level_support.h"

namespace {

void BM_GamePlayReloadFrame(benchmark::State& state) {
    StartFreshRun(std::filesystem::temp_directory_path() / "ricochet-reload", 9);
    engine::Engine e;
    LoadLevelScene();
    for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);
    for (auto _ : state) {
        GameManager::Instance().ReloadGame = true;
        e.LoadScene("GamePlay");
        e.Step(1.0 / 60);  // the switch happens at the end of this frame
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) e.Step(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GamePlayReloadFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
