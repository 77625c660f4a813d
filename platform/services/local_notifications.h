#pragma once
// Local notifications: reminders the platform shows at a time, even while the game is closed.
//
//   auto& notifications = engine::GetService<services::LocalNotifications>();
//   notifications.GetSettings([this](services::NotificationPermission status) { ... }, this);
//   notifications.Schedule({"reminder", "Title", "Come back!", 24 * 3600.0, true},
//                          [this](const services::ScheduleResult& r) { ... }, this);
//
// Cancelling takes effect at once and answers nothing. Every other answer comes on a later
// frame, on the main thread, never inside the call; with an owner it is dropped once the owner
// has been destroyed (what the call changed still holds).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace services {

enum class NotificationPermission : int32_t {
    NotDetermined = 0,  // the player has not been asked yet
    Denied = 1,
    Authorized = 2,
    Provisional = 3,  // delivered quietly, without asking first
};

// The member's name ("NotDetermined", ...), and back; an unknown name gives none.
std::string_view ToString(NotificationPermission status);
std::optional<NotificationPermission> PermissionFromString(std::string_view name);

struct PermissionOptions {
    bool badge = false;
    bool sound = false;
    bool alert = false;
    // The game has a settings screen of its own for its notifications.
    bool providesAppNotificationSettings = false;
    // The service explains why before the system's prompt appears.
    bool explainFirst = false;
};

struct PermissionResult {
    NotificationPermission status = NotificationPermission::NotDetermined;
    std::string error;  // empty when the request went through
};

// A notification with a time-interval trigger: it fires `intervalSeconds` after it was
// scheduled, and then every `intervalSeconds` when it repeats.
struct NotificationRequest {
    std::string identifier;  // scheduling an identifier again replaces the pending one
    std::string title;
    std::string body;
    double intervalSeconds = 0;
    bool repeats = false;
};

struct ScheduleResult {
    bool succeeded = false;
    std::string error;  // why it was refused; empty on success
};

class LocalNotifications {
  public:
    using SettingsDone = std::function<void(NotificationPermission)>;
    using PermissionDone = std::function<void(const PermissionResult&)>;
    using ScheduleDone = std::function<void(const ScheduleResult&)>;

    virtual ~LocalNotifications() = default;

    virtual void CancelAll() = 0;
    virtual void Cancel(const std::string& identifier) = 0;
    // The current permission status.
    virtual void GetSettings(SettingsDone done, const engine::Object* owner = nullptr) = 0;
    // Asks the player when the status is not determined yet; otherwise answers the status as it
    // stands.
    virtual void RequestPermission(const PermissionOptions& options, PermissionDone done = {},
                                   const engine::Object* owner = nullptr) = 0;
    virtual void Schedule(const NotificationRequest& request, ScheduleDone done = {},
                          const engine::Object* owner = nullptr) = 0;

    // The reminder schedule in the data directory, in the window and headless alike.
    static std::unique_ptr<LocalNotifications> CreateService(engine::Engine& engine);
};

}  // namespace services
