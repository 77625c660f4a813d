/*
 * Keeps calls as text and holds the callbacks of the three asking calls, each with its owner,
 * until the test answers. Each kind has its own queue, so a permission can be answered before an
 * older settings call.
 */
#include "support/recording_notifications.h"

#include <utility>

namespace testing_support {
namespace {

template <class Queue, class... Args>
bool AnswerOldest(Queue& queue, Args&&... args) {
    if (queue.empty()) return false;
    // Taken off the queue before it is called, so a callback that asks again adds an entry that
    // waits for the next answer.
    auto waiting = std::move(queue.front());
    queue.pop_front();
    // A missing callback or a gone owner still uses up the entry, and the result is true.
    if (waiting.done && waiting.owner.Alive()) waiting.done(std::forward<Args>(args)...);
    return true;
}

}  // namespace

// Cancelling is only recorded: `scheduled` keeps its entries, and a waiting Schedule can still be
// answered.
void RecordingNotifications::CancelAll() {
    calls.push_back("CancelAll");
}

void RecordingNotifications::Cancel(const std::string& identifier) {
    calls.push_back("Cancel " + identifier);
}

void RecordingNotifications::GetSettings(SettingsDone done, const engine::Object* owner) {
    calls.push_back("GetSettings");
    settings_.push_back({std::move(done), services::OwnerRef(owner)});
}

void RecordingNotifications::RequestPermission(const services::PermissionOptions& options,
                                               PermissionDone done, const engine::Object* owner) {
    calls.push_back("RequestPermission");
    permissionRequests.push_back(options);
    permissions_.push_back({std::move(done), services::OwnerRef(owner)});
}

void RecordingNotifications::Schedule(const services::NotificationRequest& request,
                                      ScheduleDone done, const engine::Object* owner) {
    calls.push_back("Schedule " + request.identifier);
    scheduled.push_back(request);
    schedules_.push_back({std::move(done), services::OwnerRef(owner)});
}

bool RecordingNotifications::AnswerSettings(services::NotificationPermission status) {
    return AnswerOldest(settings_, status);
}

bool RecordingNotifications::AnswerPermission(services::PermissionResult result) {
    return AnswerOldest(permissions_, result);
}

bool RecordingNotifications::AnswerSchedule(services::ScheduleResult result) {
    return AnswerOldest(schedules_, result);
}

}  // namespace testing_support
