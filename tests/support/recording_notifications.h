#pragma once
// A recording fake of the local notifications. Put it in place with
//
//   auto& notifications = engine().services().Provide<services::LocalNotifications>(
//       std::make_unique<testing_support::RecordingNotifications>());
//
// It records every call in order and answers only when the test says so (oldest waiting call
// first), which is always later than the call. An answer to an owner that is gone is dropped, as
// the real service drops it.
#include <deque>
#include <string>
#include <vector>

#include "platform/services/local_notifications.h"
#include "platform/services/main_thread_calls.h"

namespace testing_support {

class RecordingNotifications : public services::LocalNotifications {
  public:
    void CancelAll() override;
    void Cancel(const std::string& identifier) override;
    void GetSettings(SettingsDone done, const engine::Object* owner = nullptr) override;
    void RequestPermission(const services::PermissionOptions& options, PermissionDone done = {},
                           const engine::Object* owner = nullptr) override;
    void Schedule(const services::NotificationRequest& request, ScheduleDone done = {},
                  const engine::Object* owner = nullptr) override;

    // False when no call of that kind waits for its answer.
    bool AnswerSettings(services::NotificationPermission status);
    bool AnswerPermission(services::PermissionResult result);
    bool AnswerSchedule(services::ScheduleResult result);

    // "CancelAll", "Cancel <id>", "GetSettings", "RequestPermission", "Schedule <id>".
    std::vector<std::string> calls;
    std::vector<services::PermissionOptions> permissionRequests;
    std::vector<services::NotificationRequest> scheduled;

  private:
    template <class Done>
    struct Waiting {
        Done done;
        services::OwnerRef owner;
    };
    std::deque<Waiting<SettingsDone>> settings_;
    std::deque<Waiting<PermissionDone>> permissions_;
    std::deque<Waiting<ScheduleDone>> schedules_;
};

}  // namespace testing_support
