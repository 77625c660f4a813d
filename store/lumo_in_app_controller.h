#pragma once
// Purchases through the platform store. At start it initialises the store and keeps the products
// it reports; it buys a product by id (offering a restore when a non-consumable is already
// owned), restores purchases, and turns each completed purchase into its effect: the callback
// authored for a non-consumable, the coin pack of the virtual store for a consumable. A purchase
// is finished with the store only once its effect is applied and saved; until then the store
// delivers it again, at the next start at the latest. Everything is off when the kit settings
// disable in-app purchases. Persistent: the first controller of a run stays.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/services/billing.h"

namespace Quillmark::Lumora::Generic {

struct NonConsumeableItem {
    NonConsumeableItem() = default;
    explicit NonConsumeableItem(std::string identifier) : ItemIdentifier(std::move(identifier)) {}

    std::string ItemIdentifier;  // the product id
    // Run when the product is purchased or restored.
    engine::Event<> NonConsumeableItemPurchaseCallback;
};

class Lumo_InAppController : public engine::Behaviour {
  public:
    // The live controller; empty when none exists or it was destroyed.
    static inline engine::Ref<Lumo_InAppController> Instance;

    // Set by the scene author.
    std::vector<NonConsumeableItem> NonConsumeableItems;

    // The products of the last successful store initialisation; none before it.
    std::optional<std::vector<services::BillingProduct>> Products;
    bool StoreInitialized = false;

    // Players were unlocked by a purchase: a player-selection screen shows them at once.
    engine::Event<> OnPlayersUnlocked;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Initialize();
    void BuyInAppProduct(const std::string& item_id);
    void RestorePurchases();
    // The localized price, a blank and the currency code; none for an unknown product.
    std::optional<std::string> GetBillingProductPrice(const std::string& id) const;

    // What the authored callbacks of the non-consumable items are offered.
    void AdsRemoved();
    void UnlockAllPlayers();
    void UnlockSpecificPlayer(int32_t PlayerID);
    void PurchaseAlertMessage(const std::string& Message);

    // Hands a completed consumable to the virtual store; false when nothing could apply it.
    bool ConsumeableItemPurchasedCallback(const std::string& itemid);
    bool NonConsumeableItemExist(const std::string& product_id) const;

    // Authoring-time: a non-consumable item for every such product not listed yet.
    void GetIdentifiers(const std::vector<services::BillingProduct>& definitions);

    // The ids asked of the store: the kit settings' remove-ads and unlock-players products, the
    // non-consumable items and the virtual store's coin packs.
    std::vector<std::string> ProductIds() const;

  private:
    void OnStoreInitialized(const services::StoreInitResult& result);
    void OnTransactionStateChanged(const services::TransactionList& transactions);
    void OnRestoreFinished(const services::RestoreResult& result);
    void CompletePurchase(const services::BillingTransaction& transaction);
    NonConsumeableItem* ItemFor(const std::string& productId);
    const services::BillingProduct* ProductFor(const std::string& productId) const;
    void Subscribe();
    void Unsubscribe();

    // Purchases that arrived before the game was initialised: applied once the progress record
    // is there.
    services::TransactionList waiting_;
};

}  // namespace Quillmark::Lumora::Generic
