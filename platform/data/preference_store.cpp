/*
 * Keeps preferences as one JSON object in memory, backed by a file in the data directory. Getters
 * and setters reach it through Loaded, which takes the lock and reads the file when nothing is
 * loaded or the directory has changed. A change is made in memory first, then the whole file is
 * rewritten before the call returns. If that write fails, the change stays in memory and is marked
 * dirty, so a later set or delete writes it out.
 */
#include "platform/data/preference_store.h"

#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/data/data_directory.h"
#include "platform/data/files.h"
#include "platform/data/json_mapper.h"

namespace data {
namespace {

struct State {
    std::mutex mutex;
    bool loaded = false;
    std::filesystem::path file;
    Json values = Json::object();
    bool dirty = false;  // a change that has not reached the file yet
    std::string lastError;
};

State& GetState() {
    static State state;
    return state;
}

// A file that cannot be used is moved out of the way rather than overwritten by the next change,
// so whatever it held can still be looked at.
void KeepAside(State& s, const std::string& problem) {
    std::filesystem::path aside = s.file;
    aside += PreferenceStore::kCorruptSuffix;
    std::string renameError;
    s.lastError = problem;
    if (RenameFile(s.file, aside, &renameError)) {
        s.lastError += "; kept aside as " + aside.filename().string();
    } else {
        s.lastError += "; " + renameError;
    }
}

void Load(State& s) {
    // Set before anything can fail, so an unusable file is dealt with once and the store carries
    // on empty, rather than reading it again on each access.
    s.loaded = true;
    s.values = Json::object();
    s.dirty = false;

    std::error_code ec;
    if (!std::filesystem::exists(s.file, ec)) return;  // first run: nothing stored yet

    std::string error;
    const std::optional<std::string> text = ReadFile(s.file, &error);
    if (!text) return KeepAside(s, error);
    std::optional<Json> parsed = Parse(*text, &error);
    if (!parsed) return KeepAside(s, s.file.filename().string() + ": " + error);
    if (!parsed->is_object())
        return KeepAside(s, s.file.filename().string() + ": not a JSON object");
    // Reached only for a JSON object, so values stays one throughout; the lookups by key depend on
    // that.
    s.values = std::move(*parsed);
}

// Returns the state locked and loaded from the current data directory.
State& Loaded(std::unique_lock<std::mutex>& lock) {
    // The lock is handed out through the caller's variable and must be held for as long as the
    // returned state is used.
    State& s = GetState();
    lock = std::unique_lock(s.mutex);
    // Asked on each access, so a new data directory takes effect at the next call. The directory's
    // own mutex is taken while this one is held.
    const std::filesystem::path file = DataDirectory::Join(PreferenceStore::kFileName);
    if (!s.loaded || file != s.file) {
        s.file = file;
        Load(s);
    }
    return s;
}

bool Write(State& s) {
    std::string error;
    if (!WriteFileAtomic(s.file, Dump(s.values), &error)) {
        // The values keep the change although the file lacks it; dirty makes the next Store write
        // even if its value is unchanged.
        s.dirty = true;
        s.lastError = error;
        return false;
    }
    s.dirty = false;
    return true;
}

bool Store(std::string_view key, Json value) {
    std::unique_lock<std::mutex> lock;
    State& s = Loaded(lock);
    auto it = s.values.find(key);
    // Setting a key to 5 twice writes the file once. If the first write failed, dirty is still set
    // and the second call writes again.
    if (it != s.values.end() && *it == value && !s.dirty) return true;
    s.values[std::string(key)] = std::move(value);
    return Write(s);
}

}  // namespace

bool PreferenceStore::HasKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    const State& s = Loaded(lock);
    return s.values.contains(key);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    std::unique_lock<std::mutex> lock;
    const State& s = Loaded(lock);
    auto it = s.values.find(key);
    // True for signed and unsigned integers alike, so a stored 5.0, "5" or true gives the default.
    if (it == s.values.end() || !it->is_number_integer()) return defaultValue;
    // The parser stores non-negative integers as unsigned, while SetInt stores a signed one, so
    // both forms occur. Each is range-checked: with a 32-bit int, 3000000000 gives the default
    // instead of wrapping.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        return std::in_range<int>(v) ? static_cast<int>(v) : defaultValue;
    }
    const auto v = it->get<int64_t>();
    return std::in_range<int>(v) ? static_cast<int>(v) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::unique_lock<std::mutex> lock;
    const State& s = Loaded(lock);
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Store(key, Json(value));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, Json(std::string(value)));
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    State& s = Loaded(lock);
    auto it = s.values.find(key);
    // Deleting an absent key succeeds without touching the file, unless an earlier change is still
    // unsaved; then that is written now.
    if (it == s.values.end()) return !s.dirty || Write(s);
    s.values.erase(it);
    return Write(s);
}

bool PreferenceStore::DeleteAll() {
    std::unique_lock<std::mutex> lock;
    State& s = Loaded(lock);
    // The file is not removed but rewritten as an empty object, even if there was nothing to
    // delete.
    s.values = Json::object();
    return Write(s);
}

void PreferenceStore::Reload() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Nothing is read here: the next access through Loaded does that. Changes that never reached
    // the file are dropped.
    s.loaded = false;
    s.values = Json::object();
    s.dirty = false;
    s.lastError.clear();
}

std::string PreferenceStore::LastError() {
    // Goes round Loaded, so asking for the error never triggers a load. A later successful write
    // does not clear the message; only ClearLastError and Reload do.
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.lastError;
}

void PreferenceStore::ClearLastError() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.lastError.clear();
}

}  // namespace data
