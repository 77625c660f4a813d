#include "kit/save/save_system.h"

#include <filesystem>

#include "kit/save/save_data.h"
#include "kit/shared/shared_utils.h"
#include "platform/core/log.h"
#include "platform/data/data_directory.h"
#include "platform/data/files.h"
#include "platform/data/json_mapper.h"
#include "platform/data/sha256.h"

namespace Quillmark::Lumora::Generic {
namespace {

bool flushToDisk = true;
constexpr const char* kTamperWarning = "Save file modification detected, Resetting your progress !";

// A save file that cannot be used is kept for inspection rather than destroyed.
void KeepAside(const std::string& path) {
    std::string target = path + ".corrupt";
    for (int i = 1; std::filesystem::exists(target); ++i)
        target = path + ".corrupt-" + std::to_string(i);
    std::string error;
    if (data::RenameFile(path, target, &error))
        engine::Log::Warning("The unreadable save file was kept as " + target);
    else
        engine::Log::Error("The unreadable save file could not be moved aside: " + error);
}

}  // namespace

void Lumo_SaveSystem::SetFlushToDisk(bool flush) {
    flushToDisk = flush;
}

std::string Lumo_SaveSystem::GetSavePath() {
    return data::DataDirectory::Join("SavedGame.json").string();
}

std::string Lumo_SaveSystem::SaveObjectJSON() {
    return data::ToJsonText(SaveData::Instance->SaveObjectCreator());
}

std::string Lumo_SaveSystem::HashGenerator(const std::string& saveContent) {
    return data::Sha256Hex(saveContent);
}

void Lumo_SaveSystem::SaveProgress() {
    if (!SaveData::Instance) {
        engine::Log::Error("There is no progress to save.");
        return;
    }
    if (!SaveData::Instance->PlayersData)
        SaveData::Instance->PlayersData = std::make_shared<PlayerList>();
    SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
    const std::string text = data::ToJsonText(*SaveData::Instance);
    std::string error;
    if (!data::WriteFileAtomic(GetSavePath(), text, &error, flushToDisk))
        engine::Log::Error("The save file could not be written: " + error);
}

void Lumo_SaveSystem::ResetToDefaults() {
    SaveData::Instance = nullptr;
    SaveData::Instance = std::make_shared<SaveData>();
}

void Lumo_SaveSystem::LoadProgress() {
    if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
    const std::string path = GetSavePath();
    if (!std::filesystem::exists(path)) {
        SaveProgress();
        Shared::SharedUtils::ShowMessage_Lumo("Game save file successfully created at: " + path);
        return;
    }

    std::string error;
    bool usable = false;
    if (auto text = data::ReadFile(path, &error)) {
        SaveData loaded = *SaveData::Instance;
        if (data::FromJsonText(*text, loaded, &error)) {
            if (!loaded.PlayersData) loaded.PlayersData = std::make_shared<PlayerList>();
            *SaveData::Instance = loaded;
            usable = true;
        }
    }

    if (!usable) {
        engine::Log::Warning("The save file could not be read: " + error);
        KeepAside(path);
        ResetToDefaults();
        SaveProgress();
        engine::Log::Warning(kTamperWarning);
    } else if (HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
        ResetToDefaults();
        DeleteProgress();
        SaveProgress();
        engine::Log::Warning(kTamperWarning);
    }
    Shared::SharedUtils::ShowMessage_Lumo("Game save file successfully loaded from: " + path);
}

void Lumo_SaveSystem::DeleteProgress() {
    const std::string path = GetSavePath();
    if (!std::filesystem::exists(path)) return;
    std::string error;
    if (!data::RemoveFile(path, &error))
        engine::Log::Error("The save file could not be deleted: " + error);
}

}  // namespace Quillmark::Lumora::Generic
