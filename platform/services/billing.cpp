/*
 * Turns the billing enums into text, reads purchase outcomes back from text, builds log lines for
 * products and transactions, and picks SandboxBilling as the store. Free-form fields pass through
 * TextForLog on their way into a line, while the enum names are fixed here and go in as they are.
 */
#include "platform/services/billing.h"

#include <array>
#include <utility>

#include "platform/services/sandbox_billing.h"
#include "platform/services/text_for_log.h"

namespace services {
namespace {

// One table serves both directions, so a name from ToString reads back as the same outcome. A new
// PurchaseOutcome needs a row here and a larger array size.
constexpr std::array<std::pair<PurchaseOutcome, std::string_view>, 4> kOutcomes{{
    {PurchaseOutcome::Approve, "approve"},
    {PurchaseOutcome::Cancel, "cancel"},
    {PurchaseOutcome::Pending, "pending"},
    {PurchaseOutcome::Fail, "fail"},
}};

}  // namespace

std::unique_ptr<Billing> Billing::CreateService(engine::Engine& engine) {
    return std::make_unique<SandboxBilling>(engine);
}

std::string_view ToString(ProductType type) {
    return type == ProductType::NonConsumable ? "NonConsumable" : "Consumable";
}

std::string_view ToString(TransactionState state) {
    switch (state) {
        case TransactionState::Purchasing:
            return "Purchasing";
        case TransactionState::Purchased:
            return "Purchased";
        case TransactionState::Failed:
            return "Failed";
        case TransactionState::Restored:
            return "Restored";
        case TransactionState::Deferred:
            return "Deferred";
        case TransactionState::Refunded:
            return "Refunded";
    }
    return "Unknown";
}

std::string BillingProduct::ToString() const {
    // The services:: qualifier is needed: inside this member, a plain ToString would find the
    // member itself and hide the free overloads.
    return TextForLog(id) + " (" + TextForLog(title) + ", " +
           std::string(services::ToString(type)) + ", " + TextForLog(localizedPrice) + " " +
           TextForLog(priceCurrencyCode) + ")";
}

std::string BillingTransaction::ToString() const {
    std::string text = std::string(services::ToString(state)) + " " + TextForLog(productId);
    if (!error.empty()) text += ": " + TextForLog(error);
    return text;
}

std::string_view ToString(PurchaseOutcome outcome) {
    for (const auto& [value, name] : kOutcomes)
        if (value == outcome) return name;
    return "approve";
}

// The match is exact and case-sensitive: "cancel" is found, "Cancel" gives none.
std::optional<PurchaseOutcome> PurchaseOutcomeFromString(std::string_view name) {
    for (const auto& [value, known] : kOutcomes)
        if (known == name) return value;
    return std::nullopt;
}

}  // namespace services
