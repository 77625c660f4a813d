/*
 * Keeps the reminder list in memory and carries it to and from a JSON file. Load sets the path
 * that Save and KeepAside work on, so it has to come before them. Entries from disk are filtered
 * and brought into range on the way in, while Put stores what it is given unchecked. Put, Remove
 * and Clear touch memory only, and Save then writes the whole list. The text in unreadable_ links
 * the two ends: while it is non-empty, Save refuses to write.
 */
#include "platform/services/notification_schedule.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/data/data_directory.h"
#include "platform/data/files.h"
#include "platform/data/json_mapper.h"

namespace services {
namespace {

struct ScheduleFile {
    std::vector<ScheduledNotification> Notifications;

    template <class V>
    void Fields(V& v) {
        v("Notifications", Notifications);
    }
};

// Why an entry read from the file cannot be kept; empty when it can.
std::string Unusable(const ScheduledNotification& n) {
    if (n.Identifier.empty()) return "no identifier";
    // size() counts bytes, not characters, and the limit itself is allowed: 256 bytes pass, 257 do
    // not.
    if (n.Identifier.size() > NotificationSchedule::kLongestIdentifier)
        return "identifier too long";
    if (n.Title.size() > NotificationSchedule::kLongestText) return "title too long";
    if (n.Text.size() > NotificationSchedule::kLongestText) return "text too long";
    return {};
}

// Numbers from the file are brought into the range the service itself would have written.
void KeepInRange(ScheduledNotification& n) {
    n.FireTime = std::clamp<int64_t>(n.FireTime, 0, NotificationSchedule::kLatestFireTime);
    // The negated test also catches NaN, which fails every comparison and would pass through
    // std::clamp unchanged. NaN, zero and negatives become 0, which fires once; a repeat of 5 is
    // raised to 60 below.
    if (!(n.RepeatInterval > 0)) {
        n.RepeatInterval = 0;
    } else {
        n.RepeatInterval = std::clamp(n.RepeatInterval, NotificationSchedule::kShortestRepeat,
                                      NotificationSchedule::kLongestInterval);
    }
}

}  // namespace

void NotificationSchedule::Load() {
    file_ = data::DataDirectory::Join(kFileName);
    entries_.clear();
    // A failure from an earlier Load must not go on blocking Save.
    unreadable_.clear();

    std::string error;
    const data::PathState state = data::ProbePath(file_, &error);
    // With unreadable_ still empty, the next Save is free to create the file.
    if (state == data::PathState::Absent) return;
    std::optional<std::string> text;
    if (state == data::PathState::Present) text = data::ReadFile(file_, &error);
    if (!text) {
        // Nothing was read, so nothing says the file is bad.
        unreadable_ = error;
        engine::Log::Warning(std::string(kFileName) +
                             " could not be read; it is left untouched and this run's reminders "
                             "are not written: " +
                             error);
        return;
    }

    ScheduleFile parsed;
    if (!data::FromJsonText(*text, parsed, &error)) return KeepAside(error);

    for (size_t i = 0; i < parsed.Notifications.size(); ++i) {
        ScheduledNotification& n = parsed.Notifications[i];
        std::string problem = Unusable(n);
        // Find sees only entries accepted so far, so the first of two equal identifiers wins, and
        // a dropped entry does not reserve its name.
        if (problem.empty() && Find(n.Identifier)) problem = "identifier used twice";
        // The first 64 usable entries in file order are kept; dropped ones do not count towards
        // the limit.
        if (problem.empty() && entries_.size() == kMostPending) problem = "too many pending";
        if (!problem.empty()) {
            engine::Log::Warning(std::string(kFileName) + ": notification " + std::to_string(i) +
                                 " dropped: " + problem);
            continue;
        }
        KeepInRange(n);
        entries_.push_back(std::move(n));
    }
}

void NotificationSchedule::KeepAside(const std::string& problem) {
    const std::filesystem::path target = data::KeepAsidePath(file_, kCorruptSuffix);
    std::string error;
    std::string line = std::string(kFileName) + " holds no usable schedule (" + problem + ")";
    // After a successful rename unreadable_ stays empty, so the next Save writes a fresh file
    // under the old name.
    if (data::RenameFile(file_, target, &error)) {
        engine::Log::Warning(line + "; kept aside as " + target.filename().string());
    } else {
        // Still unsafe to write over: it could not be moved, so it is left as it is.
        unreadable_ = error;
        engine::Log::Warning(line +
                             "; it could not be moved aside and is left untouched: " + error);
    }
}

// The pointer leads into entries_, so it must not be held across Put, Remove, Clear or Load.
const ScheduledNotification* NotificationSchedule::Find(const std::string& identifier) const {
    for (const auto& n : entries_)
        if (n.Identifier == identifier) return &n;
    return nullptr;
}

void NotificationSchedule::Put(ScheduledNotification entry) {
    for (auto& n : entries_) {
        if (n.Identifier == entry.Identifier) {
            // Replacing in place keeps the entry's position in the list and in the file.
            n = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

void NotificationSchedule::Remove(const std::string& identifier) {
    std::erase_if(entries_, [&](const auto& n) { return n.Identifier == identifier; });
}

void NotificationSchedule::Clear() {
    entries_.clear();
}

bool NotificationSchedule::Save() {
    if (!unreadable_.empty()) return false;  // said once, when it was loaded
    ScheduleFile file{entries_};
    std::string error;
    if (!data::WriteFileAtomic(file_, data::ToJsonText(file), &error)) {
        engine::Log::Error(std::string(kFileName) + " could not be written: " + error);
        return false;
    }
    return true;
}

}  // namespace services
