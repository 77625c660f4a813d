// One SaveProgress (two serialisations, one hash, an atomic write) and one engine frame with
// 1,000 active behaviours that each have an Update. Run with the repetitions below; the median
// is the figure that counts.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"
#include "platform/data/json_mapper.h"

using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::PlayerData;
using Quillmark::Lumora::Generic::SaveData;

namespace {

// A temp directory in memory (/dev/shm) shows our own cost; the same on the system's temp folder
// adds the file system's (ext4 starts writing back a file renamed over another at once).
std::filesystem::path TempData(bool inMemory) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (inMemory && std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
    auto dir = base / "ricochet-bench-save";
    std::filesystem::create_directories(dir);
    return dir;
}

void SaveProgressBench(benchmark::State& state, bool flush, bool inMemory = false) {
    data::DataDirectory::Set(TempData(inMemory));
    Lumo_SaveSystem::SetFlushToDisk(flush);
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->PlayersData->assign(3, PlayerData(true));
    for (auto _ : state) {
        SaveData::Instance->Coins++;
        Lumo_SaveSystem::SaveProgress();
    }
    Lumo_SaveSystem::SetFlushToDisk(true);
}

void BM_SaveProgress_NoFlush_MemoryDir(benchmark::State& s) {
    SaveProgressBench(s, false, true);
}
void BM_SaveProgress_NoFlush_DiskDir(benchmark::State& s) {
    SaveProgressBench(s, false);
}

// The part of a save that is ours alone: two serialisations and the hash, without the file.
void BM_SaveProgress_SerialiseAndHash(benchmark::State& state) {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->PlayersData->assign(3, PlayerData(true));
    for (auto _ : state) {
        SaveData::Instance->Coins++;
        SaveData::Instance->hashOfSaveData =
            Lumo_SaveSystem::HashGenerator(Lumo_SaveSystem::SaveObjectJSON());
        benchmark::DoNotOptimize(data::ToJsonText(*SaveData::Instance));
    }
}
void BM_SaveProgress_WithFlush(benchmark::State& s) {
    SaveProgressBench(s, true);
}

class Spinner : public engine::Behaviour {
  public:
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime(); }
};

void BM_EngineFrame_1000Behaviours(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    e.Step(1.0 / 60);  // Start everyone
    for (auto _ : state) e.Step(1.0 / 60);
}

}  // namespace

BENCHMARK(BM_SaveProgress_NoFlush_MemoryDir)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgress_NoFlush_DiskDir)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgress_SerialiseAndHash)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgress_WithFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame_1000Behaviours)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
