#pragma once
// The pending reminders, kept in "Notifications.json" in the data directory:
//
//   {"Notifications": [{"Identifier": "...", "Title": "...", "Text": "...",
//                       "FireTime": 1700000000, "RepeatInterval": 86400.0}]}
//
// Every change is written at once with an atomic replace. A file that cannot be parsed is kept
// aside with a suffix and the schedule starts empty; one that cannot be read right now is left
// untouched, and this run's changes stay in memory rather than being written over it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace services {

struct ScheduledNotification {
    std::string Identifier;
    std::string Title;
    std::string Text;
    int64_t FireTime = 0;       // the next time it fires, in seconds since 1970 (UTC)
    double RepeatInterval = 0;  // seconds between repeats; 0 fires once

    template <class V>
    void Fields(V& v) {
        v("Identifier", Identifier);
        v("Title", Title);
        v("Text", Text);
        v("FireTime", FireTime);
        v("RepeatInterval", RepeatInterval);
    }
};

class NotificationSchedule {
  public:
    static constexpr const char* kFileName = "Notifications.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    // The phones keep this many pending notifications of an app, no more.
    static constexpr size_t kMostPending = 64;
    static constexpr size_t kLongestIdentifier = 256;
    static constexpr size_t kLongestText = 4096;
    // Repeats closer together than this are not offered by the phones.
    static constexpr double kShortestRepeat = 60;
    static constexpr double kLongestInterval = 10.0 * 366 * 24 * 3600;
    // 9999-12-31T23:59:59Z, the last time the log can write.
    static constexpr int64_t kLatestFireTime = 253402300799;

    // Reads the file in the data directory; problems are logged.
    void Load();

    const std::vector<ScheduledNotification>& Entries() const { return entries_; }
    const ScheduledNotification* Find(const std::string& identifier) const;
    // Replaces the entry with the same identifier, or adds one.
    void Put(ScheduledNotification entry);
    void Remove(const std::string& identifier);
    void Clear();

    // False (logged) when the file could not be written, or is being left untouched.
    bool Save();

  private:
    void KeepAside(const std::string& problem);

    std::filesystem::path file_;
    std::vector<ScheduledNotification> entries_;
    // Set when the file could not be read: it may hold a good schedule, so it is not replaced.
    std::string unreadable_;
};

}  // namespace services
