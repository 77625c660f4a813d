// Baking the arena's navigation mesh, and the queries an enemy leader makes while it wanders.
#include <benchmark/benchmark.h>

#include "platform/navigation/nav_mesh.h"

namespace {

using engine::NavMesh;

// An arena floor of 14 x 28 with a row of hurdle slots across the middle and cover blocks on
// both halves, roughly what the gameplay scene holds.
engine::NavMeshBuildInput ArenaInput() {
    engine::NavMeshBuildInput in;
    in.walkable.push_back({{{0, 0}, {7, 14}}, 0, 0});
    for (int i = 0; i < 10; ++i)
        in.circleObstacles.push_back(
            {{-6.3f + 1.4f * static_cast<float>(i), (i % 2) ? 1.f : -1.f}, 0.35f});
    in.boxObstacles.push_back({{-3.5f, 7}, {1.5f, 0.4f}});
    in.boxObstacles.push_back({{3.5f, 7}, {1.5f, 0.4f}, 20});
    in.boxObstacles.push_back({{-3.5f, -7}, {1.5f, 0.4f}, -20});
    in.boxObstacles.push_back({{3.5f, -7}, {1.5f, 0.4f}});
    in.settings.agentRadius = 0.5f;
    return in;
}

void BM_BakeArena(benchmark::State& state) {
    const auto input = ArenaInput();
    NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Bake(input));
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

void BM_WanderQueries(benchmark::State& state) {
    NavMesh mesh;
    if (!mesh.Bake(ArenaInput())) {
        state.SkipWithError("bake failed");
        return;
    }
    engine::NavMeshHit hit;
    engine::NavMeshPath path;
    float x = -5;
    for (auto _ : state) {
        x = x > 5 ? -5 : x + 0.37f;
        benchmark::DoNotOptimize(mesh.SamplePosition({x, 0.3f, 9}, 3, 1, hit));
        benchmark::DoNotOptimize(mesh.CalculatePath({-x, 0, 10}, hit.position, 1, path));
    }
}
BENCHMARK(BM_WanderQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
