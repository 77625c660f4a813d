#pragma once
// Shared by the gameplay benchmarks: a fresh run of the game in-process, headless.
#include <filesystem>
#include <memory>
#include <string>

#include "game/new_run.h"
#include "game/scenes.h"
#include "kit/save/save_data.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"

inline void StartFreshRun(const std::filesystem::path& dataDir, uint64_t seed) {
    ResetRunState();
    engine::Log::ClearSinks();
    data::DataDirectory::Set(dataDir);
    engine::Random::InitState(seed);
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    static bool registered = false;
    if (!registered) {
        std::string error;
        registered = RegisterScenes(&error);
    }
}
