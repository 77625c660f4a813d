#pragma once
// The persistent reminder: at every launch it clears what an earlier run scheduled, asks for the
// notification permission when the player has not decided yet, and schedules one repeating
// reminder, titled with the product name, with a body picked from Messages.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/services/local_notifications.h"

namespace Quillmark::Lumora::Generic {

class Lumo_NotificationManager : public engine::Behaviour {
  public:
    static constexpr const char* kIdentifier = "notification-default";

    // The live manager; empty when none exists or it was destroyed.
    static inline engine::Ref<Lumo_NotificationManager> Instance;

    // Set by the scene author.
    double TimeValue = 24;  // hours between reminders
    std::vector<std::string> Messages;

    void Awake() override;
    void Start() override;

    // Schedules the reminder with a freshly picked body.
    void ScheduleNotification();

    // What the launch asks for: badge, sound and alert, the game's own notification settings, and
    // the service's explanation before the system prompt.
    static services::PermissionOptions RequestOptions();

  private:
    void OnSettings(services::NotificationPermission status);
    void OnPermission(const services::PermissionResult& result);
    services::LocalNotifications& Notifications() const;

    // Its own stream, so picking a message never moves the game's random sequence.
    engine::RandomStream random_;
};

}  // namespace Quillmark::Lumora::Generic
