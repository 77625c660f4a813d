// libFuzzer target for the save-file loader: the input is the SavedGame.json a previous run left
// in the data directory, and a launch loads it (parse, digest check, keep-aside and reset) from a
// real file. Whatever the load leaves behind must be a file the next launch takes as it is.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/shared/shared_utils.h"
#include "platform/core/log.h"
#include "platform/data/data_directory.h"
#include "platform/data/json_mapper.h"

namespace fs = std::filesystem;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::SaveData;

namespace {

fs::path directory;
std::shared_ptr<engine::CaptureSink> logged;

void RemoveDirectory() {
    std::error_code ec;
    fs::remove_all(directory, ec);
}

std::string Launch() {
    SaveData::Instance = std::make_shared<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    FUZZ_CHECK(SaveData::Instance && SaveData::Instance->PlayersData, "a launch has progress");
    return data::ToJsonText(*SaveData::Instance);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the machine has it: every input is two file writes and a rename.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    directory = base / ("ricochet-fuzz-save-" + std::to_string(::getpid()));
    std::string error;
    if (!data::DataDirectory::Set(directory, &error)) {
        std::fprintf(stderr, "fuzz_save_file: %s\n", error.c_str());
        std::exit(2);
    }
    std::atexit(RemoveDirectory);
    Lumo_SaveSystem::SetFlushToDisk(false);
    Quillmark::Shared::SharedUtils::EnableLogs = true;
    engine::Log::ClearSinks();
    logged = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(logged);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(data::DataDirectory::Join("SavedGame.json"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string first = Launch();
    logged->Clear();
    const std::string second = Launch();
    for (const auto& entry : logged->Entries())
        FUZZ_CHECK(entry.level == engine::LogLevel::Info, entry.message.c_str());
    FUZZ_CHECK(second == first, "the next launch loads the same progress");
    logged->Clear();
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    return 0;
}
