/*
 * Binds the AlertDialogs service to InGameAlerts, built on the engine it is given.
 */
#include "platform/services/alert_dialogs.h"

#include "platform/services/in_game_alerts.h"

namespace services {

std::unique_ptr<AlertDialogs> AlertDialogs::CreateService(engine::Engine& engine) {
    return std::make_unique<InGameAlerts>(engine);
}

}  // namespace services
