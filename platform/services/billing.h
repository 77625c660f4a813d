#pragma once
// Store billing: the products the platform's store sells, purchases, and restoring what the
// player owns.
//
//   auto& billing = engine::GetService<services::Billing>();
//   billing.StoreInitialized.Add([this](const services::StoreInitResult& r) { ... }, this);
//   billing.TransactionStateChanged.Add([this](const services::TransactionList& t) { ... }, this);
//   billing.InitializeStore({"com.example.removeads", "com.example.coins500"});
//   billing.BuyProduct("com.example.coins500");
//
// Like the phone stores' billing libraries: every answer is a notification on a later frame, on
// the main thread, never inside the call; a purchase the store refuses is a failed transaction,
// not silence. A purchased transaction stays unfinished until the game finishes it, which it
// does only once the purchase's effect is applied and saved; unfinished ones are delivered again
// after every store initialisation, at the next start too, until they are finished.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace services {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1 };

struct BillingProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string title;
    std::string description;
    std::string localizedPrice;     // as the store shows it: "$0.99"
    std::string priceCurrencyCode;  // ISO 4217: "USD"

    // One line for a log: id, title, type and price.
    std::string ToString() const;
};

enum class TransactionState : int32_t {
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,  // waiting for someone's approval; a purchased notification follows if given
    Refunded = 5,
};

struct BillingTransaction {
    TransactionState state = TransactionState::Purchasing;
    std::string productId;
    // The store's proof of the purchase, handed back to FinishTransaction. It is as good as
    // money: it never goes into a log.
    std::string token;
    std::string error;  // why it failed; empty otherwise

    // State and product id, for a log; never the token.
    std::string ToString() const;
};

using TransactionList = std::vector<BillingTransaction>;

struct StoreInitResult {
    std::vector<BillingProduct> products;  // in the order they were asked for
    // Asked for, but unknown to the store.
    std::vector<std::string> invalidProductIds;
    std::string error;  // set: the store could not be reached; the lists are empty
};

struct RestoreResult {
    TransactionList transactions;  // one restored transaction per owned product
    std::string error;
};

class Billing {
  public:
    virtual ~Billing() = default;

    // Whether this device can buy anything at all.
    virtual bool IsAvailable() const = 0;
    // Asks the store about these products; StoreInitialized follows.
    virtual void InitializeStore(const std::vector<std::string>& productIds) = 0;
    // Whether the player owns this non-consumable product.
    virtual bool IsProductPurchased(const std::string& productId) const = 0;
    // One of the product; TransactionStateChanged follows with its outcome.
    virtual void BuyProduct(const std::string& productId) = 0;
    // RestoreFinished follows with what the player owns.
    virtual void RestorePurchases() = 0;
    // Tells the store the purchase has been delivered: it is not delivered again. False (logged)
    // when the store has no such unfinished purchase.
    virtual bool FinishTransaction(const BillingTransaction& transaction) = 0;

    engine::Event<const StoreInitResult&> StoreInitialized;
    engine::Event<const TransactionList&> TransactionStateChanged;
    engine::Event<const RestoreResult&> RestoreFinished;

    // The sandbox store (sandbox_billing.h), in the window and headless alike.
    static std::unique_ptr<Billing> CreateService(engine::Engine& engine);
};

std::string_view ToString(ProductType type);
std::string_view ToString(TransactionState state);

// What the player does with a purchase sheet.
enum class PurchaseOutcome : int32_t { Approve = 0, Cancel = 1, Pending = 2, Fail = 3 };

// "approve", "cancel", "pending", "fail", and back; an unknown name gives none.
std::string_view ToString(PurchaseOutcome outcome);
std::optional<PurchaseOutcome> PurchaseOutcomeFromString(std::string_view name);

}  // namespace services
