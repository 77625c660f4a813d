/*
 * Keeps a persistent list of pending notifications and a stored permission status, and answers
 * callers through later_. Cancelling and scheduling change schedule_ at once and save it before
 * returning; a permission request does its work inside the posted call. The status is read from
 * the preference store whenever it is needed, so no member holds a copy that could go stale.
 * Script values stand in for the player's answer and for platform failures.
 */
#include "platform/services/desktop_notifications.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "platform/core/log.h"
#include "platform/data/preference_store.h"
#include "platform/services/text_for_log.h"

namespace services {
namespace {

int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void StorePermission(NotificationPermission status) {
    if (!data::PreferenceStore::SetString(DesktopNotifications::kPermissionKey, ToString(status)))
        engine::Log::Warning("The notification permission could not be stored: " +
                             data::PreferenceStore::LastError());
}

}  // namespace

std::unique_ptr<LocalNotifications> LocalNotifications::CreateService(engine::Engine& engine) {
    return std::make_unique<DesktopNotifications>(engine);
}

// The clamp keeps the time within what the schedule accepts, so -5 prints as 1970-01-01T00:00:00Z.
std::string FormatUtc(int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(
        std::clamp<int64_t>(secondsSince1970, 0, NotificationSchedule::kLatestFireTime));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

DesktopNotifications::DesktopNotifications(engine::Engine& engine, Clock clock)
    : later_(engine), clock_(clock ? std::move(clock) : Clock(SystemNow)) {
    schedule_.Load();
}

NotificationPermission DesktopNotifications::StoredPermission() {
    const std::string name = data::PreferenceStore::GetString(kPermissionKey);
    return PermissionFromString(name).value_or(NotificationPermission::NotDetermined);
}

void DesktopNotifications::CancelAll() {
    // With nothing pending the file is not written again.
    if (schedule_.Entries().empty()) return;
    schedule_.Clear();
    schedule_.Save();
}

void DesktopNotifications::Cancel(const std::string& identifier) {
    if (!schedule_.Find(identifier)) return;
    schedule_.Remove(identifier);
    schedule_.Save();
}

void DesktopNotifications::GetSettings(SettingsDone done, const engine::Object* owner) {
    if (!done) return;
    // The status is captured now, so done hears the value from the time of the call even if it
    // changes before the callback runs.
    later_.Post([done = std::move(done), status = StoredPermission()] { done(status); }, owner);
}

void DesktopNotifications::RequestPermission(const PermissionOptions& /*options*/,
                                             PermissionDone done, const engine::Object* owner) {
    // The player answers the prompt on a later frame, and that answer holds whether or not the
    // one who asked is still there to hear it.
    later_.Post([this, done = std::move(done), owner = OwnerRef(owner)] {
        // Read when the posted call runs, not when it was requested: of two requests queued
        // together, the second finds the answer the first one stored and does not ask again.
        PermissionResult result{StoredPermission(), {}};
        if (result.status == NotificationPermission::NotDetermined) {
            if (!script_.permissionError.empty()) {
                result.error = script_.permissionError;
            } else {
                result.status = script_.playerAnswer;
                StorePermission(result.status);
            }
        }
        if (done && owner.Alive()) done(result);
    });
}

// The first failing check decides the text. Malformed requests are turned down before the scripted
// error and the permission are considered, and only Denied blocks scheduling; NotDetermined does
// not.
std::string DesktopNotifications::Refusal(const NotificationRequest& r) const {
    if (r.identifier.empty()) return "A notification needs an identifier.";
    if (r.identifier.size() > NotificationSchedule::kLongestIdentifier)
        return "The notification identifier is too long.";
    if (r.title.size() > NotificationSchedule::kLongestText ||
        r.body.size() > NotificationSchedule::kLongestText)
        return "The notification text is too long.";
    // NaN compares false with everything, so without isfinite it would pass both range checks and
    // reach the integer conversion in Schedule.
    if (!std::isfinite(r.intervalSeconds) || r.intervalSeconds <= 0)
        return "The time interval must be a positive number of seconds.";
    if (r.intervalSeconds > NotificationSchedule::kLongestInterval)
        return "The time interval is too long.";
    if (r.repeats && r.intervalSeconds < NotificationSchedule::kShortestRepeat)
        return "The time interval must be at least 60 seconds to repeat.";
    if (!script_.scheduleError.empty()) return script_.scheduleError;
    if (StoredPermission() == NotificationPermission::Denied)
        return "Notifications are not allowed for this application.";
    // An identifier already pending replaces its entry and adds none, so it is accepted even when
    // the list is full.
    if (!schedule_.Find(r.identifier) &&
        schedule_.Entries().size() >= NotificationSchedule::kMostPending)
        return "Too many notifications are pending.";
    return {};
}

void DesktopNotifications::Schedule(const NotificationRequest& request, ScheduleDone done,
                                    const engine::Object* owner) {
    ScheduleResult result;
    result.error = Refusal(request);
    result.succeeded = result.error.empty();
    if (result.succeeded) {
        const int64_t now = std::clamp<int64_t>(clock_(), 0, NotificationSchedule::kLatestFireTime);
        // Rounded up, so a fraction never fires early or at once: with the clock at 1000, 90.5
        // seconds gives 91 and a fire time of 1091. A repeating entry still keeps 90.5 as its
        // interval.
        const auto interval = static_cast<int64_t>(std::ceil(request.intervalSeconds));
        ScheduledNotification entry{
            request.identifier,
            request.title,
            request.body,
            std::min(now + interval, NotificationSchedule::kLatestFireTime),
            request.repeats ? request.intervalSeconds : 0,
        };
        // Logged before Put, because the entry is moved from there.
        engine::Log::Info("Notification scheduled: " + TextForLog(entry.Identifier) + " at " +
                          FormatUtc(entry.FireTime));
        schedule_.Put(std::move(entry));
        schedule_.Save();
    }
    // Refusals are answered through the same delayed path as successes.
    if (done) later_.Post([done = std::move(done), result] { done(result); }, owner);
}

}  // namespace services
