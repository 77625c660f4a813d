#pragma once
// Shared by the gameplay benchmarks: a fresh run of the game in-process, headless.
#include <filesystem>
#include <memory>
#include <string>

#include "game/scenes.h"
#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"

inline void StartFreshRun(const std::filesystem::path& dataDir, uint64_t seed) {
    GameManager::ResetForNewRun();
    Quillmark::Lumora::Generic::SaveData::Instance.reset();
    Quillmark::Lumora::Settings::LumoSettings::ResetInstance();
    Quillmark::Shared::SharedUtils::ResetToDefaults();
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
