#include "kit/notifications/lumo_notification_manager.h"

#include "kit/shared/shared_utils.h"
#include "kit/shared/singleton.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace Quillmark::Lumora::Generic {

using services::NotificationPermission;
using Shared::SharedUtils;

namespace {

// Mixed into the run's seed, so the manager's stream differs from the engine's own.
constexpr uint64_t kStreamSalt = 0x6e6f746966792d31ull;

}  // namespace

void Lumo_NotificationManager::Awake() {
    // A reloaded scene brings its own copy; the first one has already run the launch.
    if (!Shared::KeepFirstInstance(Instance, this)) return;
    random_ = engine::RandomStream(engine::Random::Seed() ^ kStreamSalt);
}

void Lumo_NotificationManager::Start() {
    // Only the reminders of this launch stay pending, each one TimeValue hours ahead.
    Notifications().CancelAll();
    Notifications().GetSettings([this](NotificationPermission status) { OnSettings(status); },
                                this);
}

services::PermissionOptions Lumo_NotificationManager::RequestOptions() {
    services::PermissionOptions options;
    options.badge = true;
    options.sound = true;
    options.alert = true;
    options.providesAppNotificationSettings = true;
    options.explainFirst = true;
    return options;
}

void Lumo_NotificationManager::OnSettings(NotificationPermission status) {
    if (status == NotificationPermission::NotDetermined)
        Notifications().RequestPermission(
            RequestOptions(), [this](const services::PermissionResult& r) { OnPermission(r); },
            this);
    // Asked for whatever the status; the platform decides whether it is accepted.
    ScheduleNotification();
}

void Lumo_NotificationManager::OnPermission(const services::PermissionResult& result) {
    SharedUtils::ShowMessage_Lumo("Request for access finished.");
    if (!result.error.empty())
        SharedUtils::ShowWarning_Lumo("Request for access failed. Error: " + result.error);
    SharedUtils::ShowMessage_Lumo("Notification access status: " +
                                  std::string(services::ToString(result.status)));
    if (result.status == NotificationPermission::Authorized) ScheduleNotification();
}

void Lumo_NotificationManager::ScheduleNotification() {
    if (Messages.empty()) {
        SharedUtils::ShowError_Lumo("No notification messages are set; no reminder is scheduled.");
        return;
    }
    const int index = random_.Range(0, static_cast<int>(Messages.size()));
    services::NotificationRequest request;
    request.identifier = kIdentifier;
    request.title = engine::Application::productName();
    request.body = Messages[static_cast<size_t>(index)];
    request.intervalSeconds = TimeValue * 3600;
    request.repeats = true;
    Notifications().Schedule(
        request,
        [](const services::ScheduleResult& r) {
            if (r.succeeded)
                SharedUtils::ShowMessage_Lumo(
                    "Request to schedule notification finished successfully.");
            else
                SharedUtils::ShowError_Lumo(
                    "Request to schedule notification failed with error. Error: " + r.error);
        },
        this);
}

services::LocalNotifications& Lumo_NotificationManager::Notifications() const {
    // Looked up each time: a test may put another service in place.
    return engine::GetService<services::LocalNotifications>();
}

}  // namespace Quillmark::Lumora::Generic
