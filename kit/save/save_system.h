#pragma once
// Writes the progress record to "SavedGame.json" with a SHA-256 digest of its content, reads it
// back, and resets the progress when the digest does not match. A file that cannot be read at
// all is left untouched, and the saves of that run are skipped rather than written over it.
//
// A save in the background takes the record as it is at the call and leaves the disk's flush to
// the engine's writer thread, so the frame goes on at once. Saves of both kinds land in the order
// they were made; loading, deleting and a save that waits first let the background ones land.
#include <string>

namespace Quillmark::Lumora::Generic {

class SaveData;

class Lumo_SaveSystem {
  public:
    Lumo_SaveSystem() = delete;

    // True when the file was written: for a caller that must know (a purchase is finished with
    // the store only once its effect is on disk).
    static bool SaveProgress();
    // For a caller that goes on either way: a failure is logged as SaveProgress logs it, on a
    // later frame.
    static void SaveProgressInBackground();
    // Returns once every save made so far is on disk (or has failed and been logged).
    static void WaitForSaves();
    static std::string SaveObjectJSON();
    static std::string HashGenerator(const std::string& saveContent);
    static void LoadProgress();
    static void DeleteProgress();

    // Benchmarks measure the save without waiting for the disk; the game always flushes.
    static void SetFlushToDisk(bool flush);

  private:
    static std::string GetSavePath();
    // Whether this run may write the save file now; logs why not.
    static bool MaySave(const std::string& path);
    // The record as it is written, digest included.
    static std::string ProgressText();
    // The write after the saves still in the background, without the log line: the callers
    // word the failure.
    static bool WriteProgress(std::string* error);
    static void ResetToDefaults();
};

}  // namespace Quillmark::Lumora::Generic
