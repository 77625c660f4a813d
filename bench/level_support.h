#pragma once
// Shared by the gameplay benchmarks: a fresh run of the game in-process, headless.
#include <filesystem>
#include <memory>
#include <string>

#include "game/scenes.h"
#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"

inline void StartFreshRun(const std::filesystem::path& dataDir, uint64_t seed) {
    // The run-wide state belongs to the engine the caller makes next.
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

// The main scene straight on its level, as a reload for the game opens it.
inline void LoadLevelScene() {
    GameManager::Instance().ReloadGame = true;
    engine::Engine::Current().LoadSceneNow("GamePlay");
}
