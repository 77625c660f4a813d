#pragma once

#include <string>
#include <string_view>

namespace data {

// Small key/value settings, kept as one JSON object in "Preferences.json" in the data directory.
// Loaded on first use (and again after the data directory changes); every change is written
// through at once with an atomic replace. A value of the other type reads as the default.
class PreferenceStore {
  public:
    static constexpr const char* kFileName = "Preferences.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // The setters and deleters return false when the file could not be written; the change
    // still holds in memory and is written with the next change.
    static bool SetInt(std::string_view key, int value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Drops the in-memory copy; the next call reads the file again.
    static void Reload();

    // The last problem (unreadable or corrupt file, failed write), for the caller to log; empty
    // when there was none since the last Reload() or ClearLastError().
    static std::string LastError();
    static void ClearLastError();
};

}  // namespace data
