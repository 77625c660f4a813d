#include "kit/save/save_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "kit/save/save_data.h"
#include "kit/shared/shared_utils.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/background_writer.h"
#include "platform/data/data_directory.h"
#include "platform/data/files.h"
#include "platform/data/json_mapper.h"
#include "platform/data/sha256.h"

namespace Quillmark::Lumora::Generic {
namespace {

// Set when a load had to repair a value (a volume, a count out of range): the repaired record is
// written back, so the file the launch leaves behind loads cleanly next time.
bool repairedOnLoad = false;

bool flushToDisk = true;
// The save file that could not be read at the last load. It may hold good progress that a
// passing fault hid, so this run never writes over it.
std::string unreadablePath;

constexpr const char* kWriteFailed = "The save file could not be written: ";
constexpr const char* kTamperWarning = "Save file modification detected, Resetting your progress !";
constexpr const char* kVolumeKeys[] = {"MusicVolume", "SFXVolume"};

// A save file that cannot be used is kept for inspection rather than destroyed.
void KeepAside(const std::string& path) {
    std::string target = path + ".corrupt";
    std::error_code ec;
    for (int i = 1; std::filesystem::symlink_status(target, ec).type() !=
                    std::filesystem::file_type::not_found;
         ++i) {
        if (ec && ec != std::errc::no_such_file_or_directory) break;
        target = path + ".corrupt-" + std::to_string(i);
    }
    std::string error;
    if (data::RenameFile(path, target, &error))
        engine::Log::Warning("The damaged save file was kept as " + target);
    else
        engine::Log::Error("The damaged save file could not be moved aside: " + error);
}

// The volumes are applied as they are to the mixer; anything but a finite number in 0..1 gets
// the default.
float UsableVolume(float volume) {
    return std::isfinite(volume) && volume >= 0.f && volume <= 1.f ? volume
                                                                   : SaveData::kDefaultVolume;
}

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A volume written as NaN, Infinity or 1e400 is not JSON at all and would make the whole text
// unreadable, progress included. Such a value becomes null, which the volume check then replaces.
// Returns whether anything was replaced.
bool NullBrokenVolumeTokens(std::string& text) {
    bool replaced = false;
    for (const char* key : kVolumeKeys) {
        const std::string quoted = std::string("\"") + key + '"';
        for (size_t at = text.find(quoted); at != std::string::npos;
             at = text.find(quoted, at + 1)) {
            size_t i = at + quoted.size();
            while (i < text.size() && IsJsonSpace(text[i])) ++i;
            if (i >= text.size() || text[i] != ':') continue;
            ++i;
            while (i < text.size() && IsJsonSpace(text[i])) ++i;
            size_t end = i;
            while (end < text.size() && !IsJsonSpace(text[end]) && text[end] != ',' &&
                   text[end] != '}' && text[end] != '"' && text[end] != '[' && text[end] != '{')
                ++end;
            if (end == i) continue;
            const std::string token = text.substr(i, end - i);
            if (data::Parse(token, nullptr)) continue;  // a real value; the check decides
            text.replace(i, end - i, "null");
            replaced = true;
        }
    }
    return replaced;
}

// A value for the log, cut short: the file may hold a string of any length there.
std::string Shown(const data::Json& value) {
    std::string text = value.dump(-1, ' ', false, data::Json::error_handler_t::replace);
    constexpr size_t kLongest = 40;
    if (text.size() <= kLongest) return text;
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

// Volumes are outside the digest and carry no progress: an unusable one costs only itself.
void ReplaceUnusableVolumes(data::Json& json) {
    if (!json.is_object()) return;
    for (const char* key : kVolumeKeys) {
        auto it = json.find(key);
        if (it == json.end()) continue;
        if (it->is_number()) {
            const double v = it->get<double>();
            if (std::isfinite(v) && v >= 0.0 && v <= 1.0) continue;
        }
        engine::Log::Warning(std::string("The saved ") + key + " " + Shown(*it) +
                             " is not a volume from 0 to 1; the default volume is used.");
        repairedOnLoad = true;
        *it = static_cast<double>(SaveData::kDefaultVolume);
    }
}

void Clamp(const char* name, int32_t& value, int32_t lowest, int32_t highest) {
    if (value >= lowest && value <= highest) return;
    const int32_t clamped = std::clamp(value, lowest, highest);
    engine::Log::Warning(std::string("The saved ") + name + " " + std::to_string(value) +
                         " is out of range; " + std::to_string(clamped) + " is used.");
    value = clamped;
    repairedOnLoad = true;
}

// The digest vouches that the game wrote these values, not that the game can take them.
void KeepInRange(SaveData& s) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    Clamp("Level", s.Level, 1, most);
    Clamp("SubLevel", s.SubLevel, 0, most);
    Clamp("numberOfHurdels", s.numberOfHurdels, 0, most);
    Clamp("EnemyTeamSize", s.EnemyTeamSize, 0, SaveData::kMaxEnemyTeamSize);
    Clamp("PlayerTeamSize", s.PlayerTeamSize, 0, SaveData::kMaxPlayerTeamSize);
}

void RemoveTempFilesOfKilledWrites() {
    std::string error;
    const int removed = data::RemoveStaleTempFiles(data::DataDirectory::Path(), &error);
    if (removed > 0)
        engine::Log::Info("Removed " + std::to_string(removed) +
                          (removed == 1 ? " temporary file" : " temporary files") +
                          " left by interrupted saves.");
    if (!error.empty()) engine::Log::Warning("Temporary files could not be removed: " + error);
}

// Reading the JSON into the record: false (with *error) when the content is not a save record.
bool FillFromText(std::string text, SaveData& record, std::string* error) {
    std::optional<data::Json> json = data::Parse(text, error);
    if (!json && NullBrokenVolumeTokens(text)) json = data::Parse(text, nullptr);
    if (!json) return false;
    ReplaceUnusableVolumes(*json);
    SaveData loaded = record;
    if (!data::FromJson(*json, loaded, error)) return false;
    if (!loaded.PlayersData) loaded.PlayersData = std::make_shared<PlayerList>();
    record = loaded;
    return true;
}

// The engine's writer if it has one already; a save that waits needs none of its own.
data::BackgroundWriter* ExistingWriter() {
    if (!engine::Engine::Exists()) return nullptr;
    return engine::Engine::Current().services().Find<data::BackgroundWriter>();
}

// The engine's writer, made on first use; none without an engine or while it is torn down.
data::BackgroundWriter* Writer() {
    if (!engine::Engine::Exists()) return nullptr;
    engine::Services& services = engine::Engine::Current().services();
    if (services.tearingDown()) return services.Find<data::BackgroundWriter>();
    return &services.Get<data::BackgroundWriter>();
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

std::string Lumo_SaveSystem::ProgressText() {
    SaveData& s = *SaveData::Instance;
    if (!s.PlayersData) s.PlayersData = std::make_shared<PlayerList>();
    // JSON has no NaN or infinity; the writer would turn them into null.
    s.MusicVolume = UsableVolume(s.MusicVolume);
    s.SFXVolume = UsableVolume(s.SFXVolume);
    s.hashOfSaveData = HashGenerator(SaveObjectJSON());
    return data::ToJsonText(s);
}

bool Lumo_SaveSystem::WriteProgress(std::string* error) {
    std::string text = ProgressText();
    // Through the writer when it exists, so that no save still in its queue lands after this one.
    if (data::BackgroundWriter* writer = ExistingWriter())
        return writer->WriteNow(GetSavePath(), std::move(text), flushToDisk, error);
    return data::WriteFileAtomic(GetSavePath(), text, error, flushToDisk);
}

bool Lumo_SaveSystem::MaySave(const std::string& path) {
    if (!SaveData::Instance) {
        engine::Log::Error("There is no progress to save.");
        return false;
    }
    if (!unreadablePath.empty() && path == unreadablePath) {
        engine::Log::Warning(
            "Progress not saved: the save file could not be read at start and is not "
            "overwritten: " +
            path);
        return false;
    }
    return true;
}

bool Lumo_SaveSystem::SaveProgress() {
    if (!MaySave(GetSavePath())) return false;
    std::string error;
    if (WriteProgress(&error)) return true;
    engine::Log::Error(kWriteFailed + error);
    return false;
}

void Lumo_SaveSystem::SaveProgressInBackground() {
    const std::string path = GetSavePath();
    if (!MaySave(path)) return;
    data::BackgroundWriter* writer = Writer();
    if (!writer) {
        SaveProgress();
        return;
    }
    writer->Write(path, ProgressText(), flushToDisk, [](bool written, const std::string& error) {
        if (!written) engine::Log::Error(kWriteFailed + error);
    });
}

void Lumo_SaveSystem::WaitForSaves() {
    if (data::BackgroundWriter* writer = ExistingWriter()) writer->Wait();
}

void Lumo_SaveSystem::ResetToDefaults() {
    SaveData::Instance = nullptr;
    SaveData::Instance = std::make_shared<SaveData>();
}

void Lumo_SaveSystem::LoadProgress() {
    // What was saved last is what is read.
    WaitForSaves();
    if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
    const std::string path = GetSavePath();
    unreadablePath.clear();
    repairedOnLoad = false;
    RemoveTempFilesOfKilledWrites();

    std::string error;
    const data::PathState state = data::ProbePath(path, &error);
    if (state == data::PathState::Absent) {
        if (WriteProgress(&error))
            Shared::SharedUtils::ShowMessage_Lumo("Game save file successfully created at: " +
                                                  path);
        else
            engine::Log::Error("The save file could not be created: " + error);
        return;
    }

    std::optional<std::string> text;
    if (state == data::PathState::Present) text = data::ReadFile(path, &error);
    if (!text) {
        // Nothing was read, so nothing says the file is bad: it stays as it is.
        unreadablePath = path;
        engine::Log::Error(
            "The save file could not be read; it is left untouched and progress is not saved "
            "in this run: " +
            error);
        return;
    }

    if (!FillFromText(std::move(*text), *SaveData::Instance, &error)) {
        engine::Log::Warning("The save file holds no usable progress: " + error);
        KeepAside(path);
        ResetToDefaults();
        SaveProgress();
        engine::Log::Warning(kTamperWarning);
    } else if (HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
        ResetToDefaults();
        DeleteProgress();
        SaveProgress();
        engine::Log::Warning(kTamperWarning);
    } else {
        KeepInRange(*SaveData::Instance);
        if (repairedOnLoad) SaveProgress();
    }
    Shared::SharedUtils::ShowMessage_Lumo("Game save file successfully loaded from: " + path);
}

void Lumo_SaveSystem::DeleteProgress() {
    // A save still on its way would bring the file back.
    WaitForSaves();
    const std::string path = GetSavePath();
    std::string error;
    if (data::ProbePath(path, &error) == data::PathState::Absent) return;
    // Removing never follows a link, so even a link that cannot be looked through goes.
    if (!data::RemoveFile(path, &error))
        engine::Log::Error("The save file could not be deleted: " + error);
}

}  // namespace Quillmark::Lumora::Generic
