#pragma once
// The desktop's local notifications. There is no notification centre to hand them to, so the
// schedule is what a phone would hold: kept in "Notifications.json" (notification_schedule.h),
// with "Notification scheduled: <id> at <time>" in the log. The permission status lives in the
// preference store; when asked, the player grants it, unless a test scripts another answer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/local_notifications.h"
#include "platform/services/main_thread_calls.h"
#include "platform/services/notification_schedule.h"

namespace services {

class DesktopNotifications : public LocalNotifications {
  public:
    static constexpr const char* kPermissionKey = "NotificationPermission";

    // Seconds since 1970 (UTC).
    using Clock = std::function<int64_t()>;

    // What the player and the platform answer from now on.
    struct Script {
        NotificationPermission playerAnswer = NotificationPermission::Authorized;
        std::string permissionError;  // set: a request fails with this text, nothing changes
        std::string scheduleError;    // set: every schedule fails with this text
    };

    // Reads the schedule now; without a clock the system's.
    explicit DesktopNotifications(engine::Engine& engine, Clock clock = {});

    void CancelAll() override;
    void Cancel(const std::string& identifier) override;
    void GetSettings(SettingsDone done, const engine::Object* owner = nullptr) override;
    void RequestPermission(const PermissionOptions& options, PermissionDone done = {},
                           const engine::Object* owner = nullptr) override;
    void Schedule(const NotificationRequest& request, ScheduleDone done = {},
                  const engine::Object* owner = nullptr) override;

    void SetScript(Script script) { script_ = std::move(script); }
    const std::vector<ScheduledNotification>& Pending() const { return schedule_.Entries(); }
    // As stored; a value that is not a status name counts as not determined.
    static NotificationPermission StoredPermission();

  private:
    // Why the request cannot be scheduled; empty when it can.
    std::string Refusal(const NotificationRequest& request) const;

    MainThreadCalls later_;
    Clock clock_;
    Script script_;
    NotificationSchedule schedule_;
};

// "2023-11-14T22:13:20Z".
std::string FormatUtc(int64_t secondsSince1970);

}  // namespace services
