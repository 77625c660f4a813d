#pragma once
// Writes the progress record to "SavedGame.json" with a SHA-256 digest of its content, reads it
// back, and resets the progress when the digest does not match. A file that cannot be read at
// all is left untouched, and the saves of that run are skipped rather than written over it.
#include <string>

namespace Quillmark::Lumora::Generic {

class SaveData;

class Lumo_SaveSystem {
  public:
    Lumo_SaveSystem() = delete;

    // True when the file was written.
    static bool SaveProgress();
    static std::string SaveObjectJSON();
    static std::string HashGenerator(const std::string& saveContent);
    static void LoadProgress();
    static void DeleteProgress();

    // Benchmarks measure the save without waiting for the disk; the game always flushes.
    static void SetFlushToDisk(bool flush);

  private:
    static std::string GetSavePath();
    // The digest and the write, without the log line: the callers word the failure.
    static bool WriteProgress(std::string* error);
    static void ResetToDefaults();
};

}  // namespace Quillmark::Lumora::Generic
