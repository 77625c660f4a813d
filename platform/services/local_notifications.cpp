/*
 * Converts permission statuses to names and back through one table, so both directions agree.
 */
#include "platform/services/local_notifications.h"

#include <array>
#include <utility>

namespace services {
namespace {

// DesktopNotifications stores these names; after a rename, a status saved earlier would read back
// as NotDetermined.
constexpr std::array<std::pair<NotificationPermission, std::string_view>, 4> kNames{{
    {NotificationPermission::NotDetermined, "NotDetermined"},
    {NotificationPermission::Denied, "Denied"},
    {NotificationPermission::Authorized, "Authorized"},
    {NotificationPermission::Provisional, "Provisional"},
}};

}  // namespace

std::string_view ToString(NotificationPermission status) {
    for (const auto& [value, name] : kNames)
        if (value == status) return name;
    return "NotDetermined";
}

// The match is exact, including case: "denied" gives no value.
std::optional<NotificationPermission> PermissionFromString(std::string_view name) {
    for (const auto& [value, known] : kNames)
        if (known == name) return value;
    return std::nullopt;
}

}  // namespace services
