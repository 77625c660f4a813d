#pragma once
// The sandbox store's purchase sheet, drawn by the game in the window: it rises from the bottom
// of the screen over a dimmed game, names the product and its price, and offers what a tester
// needs to try every answer of a store: buy, leave it pending, make it fail, or cancel.
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/services/billing.h"
#include "platform/ui/button.h"

namespace services {

struct PurchaseSheetView {
    engine::GameObject* root = nullptr;  // a root canvas above everything but the toasts
    // Each button with the outcome it stands for, the buy button first.
    std::vector<std::pair<engine::ui::Button*, PurchaseOutcome>> buttons;
};

PurchaseSheetView BuildPurchaseSheet(const BillingProduct& product);

}  // namespace services
