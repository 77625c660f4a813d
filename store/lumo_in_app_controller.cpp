/*
 * Connects the platform's billing service to the game's purchases. Awake asks the store for the
 * configured products, and the answers come back through events subscribed to while the component
 * is enabled. A purchase passes from OnTransactionStateChanged to CompletePurchase, which applies
 * the effect, saves, and only then finishes the transaction. If the progress record does not exist
 * yet, the purchase waits in waiting_ and Update retries it. Restored products take a separate
 * path in OnRestoreFinished, which runs the items' callbacks without finishing anything.
 */
#include "store/lumo_in_app_controller.h"

#include <algorithm>
#include <memory>

#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "kit/shared/singleton.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/services/alert_dialogs.h"
#include "store/lumo_store_manager.h"

namespace Quillmark::Lumora::Generic {

using services::BillingTransaction;
using services::TransactionState;
using Settings::LumoSettings;
using Shared::SharedUtils;

namespace {

constexpr const char* kNoStore = "Lumo_StoreManager is not present in the scene or it is disabled.";
// More players than any game has; a settings value beyond it is not taken as a count.
constexpr int32_t kMostPlayers = 1000;

services::Billing& Billing() {
    // Looked up each time: a test may put another service in place.
    return engine::GetService<services::Billing>();
}

// The index is zero-based, so the first entry of a listing reads "[0]: ...".
std::string Line(size_t index, const std::string& text) {
    return "[" + std::to_string(index) + "]: " + text;
}

}  // namespace

void Lumo_InAppController::Awake() {
    if (Shared::KeepFirstInstance(Instance, this)) Initialize();
}

void Lumo_InAppController::OnEnable() {
    if (LumoSettings::IsInAppsEnabled()) Subscribe();
}

void Lumo_InAppController::OnDisable() {
    if (LumoSettings::IsInAppsEnabled()) Unsubscribe();
}

void Lumo_InAppController::Update() {
    if (waiting_.empty() || !SaveData::Instance) return;
    // Moved out before the loop because CompletePurchase appends to waiting_ when there is no
    // record, which would otherwise change the list being walked.
    const services::TransactionList ready = std::move(waiting_);
    waiting_.clear();
    for (const BillingTransaction& transaction : ready) CompletePurchase(transaction);
}

// Each handler is registered with `this` as its key, which is what Unsubscribe removes by. The
// lambdas hold a raw pointer to the controller, so they must be gone before it is.
void Lumo_InAppController::Subscribe() {
    services::Billing& billing = Billing();
    // Once each, however often the object is switched on.
    Unsubscribe();
    billing.StoreInitialized.Add(
        [this](const services::StoreInitResult& r) { OnStoreInitialized(r); }, this);
    billing.TransactionStateChanged.Add(
        [this](const services::TransactionList& t) { OnTransactionStateChanged(t); }, this);
    billing.RestoreFinished.Add([this](const services::RestoreResult& r) { OnRestoreFinished(r); },
                                this);
}

void Lumo_InAppController::Unsubscribe() {
    // Never makes the service while the engine is being torn down.
    services::Billing* billing = engine::Engine::Current().services().Find<services::Billing>();
    if (!billing) return;
    // Repeats until Remove reports nothing left for this key, so no earlier registration survives.
    while (billing->StoreInitialized.Remove(this)) {
    }
    while (billing->TransactionStateChanged.Remove(this)) {
    }
    while (billing->RestoreFinished.Remove(this)) {
    }
}

// Only starts the request; the outcome arrives in OnStoreInitialized. When billing is unavailable
// nothing is asked, and Products keeps whatever it held.
void Lumo_InAppController::Initialize() {
    if (!LumoSettings::IsInAppsEnabled()) return;
    if (Billing().IsAvailable())
        Billing().InitializeStore(ProductIds());
    else
        StoreInitialized = false;
}

// Empty ids are skipped and repeats keep their first place: "a", "", "b", "a" yields "a", "b". An
// id that is both a settings product and an authored item is therefore asked for once.
std::vector<std::string> Lumo_InAppController::ProductIds() const {
    std::vector<std::string> ids;
    const auto add = [&ids](const std::string& id) {
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    add(LumoSettings::GetRemoveAdsId());
    add(LumoSettings::GetUnlockPlayersId());
    for (const NonConsumeableItem& item : NonConsumeableItems) add(item.ItemIdentifier);
    // The store may sit later on the same object, not awake yet.
    const Lumo_StoreManager* store = Lumo_StoreManager::Instance.Get();
    if (!store) store = engine::FindObjectOfType<Lumo_StoreManager>(true);
    if (store)
        for (const CurrencyItem& pack : store->CurrencyItems) add(pack.Identifier);
    return ids;
}

// On an error, Products and StoreInitialized keep their earlier values. Invalid ids are reported
// in either case, since a successful answer can still reject some of the ids.
void Lumo_InAppController::OnStoreInitialized(const services::StoreInitResult& result) {
    if (!result.error.empty()) {
        SharedUtils::ShowError_Lumo("Store initialization failed with error. Error: " +
                                    result.error);
    } else {
        SharedUtils::ShowMessage_Lumo("Store initialized. Total Products : " +
                                      std::to_string(result.products.size()));
        SharedUtils::ShowMessage_Lumo("Below are the available products:");
        for (size_t i = 0; i < result.products.size(); ++i)
            SharedUtils::ShowMessage_Lumo(Line(i, result.products[i].ToString()));
        // Set before the virtual store is initialised, so a price lookup made from there already
        // finds the new list.
        Products = result.products;
        StoreInitialized = true;
        if (Lumo_StoreManager* store = Lumo_StoreManager::Instance.Get())
            store->Initialize();
        else
            SharedUtils::ShowMessage_Lumo(kNoStore);
    }
    if (!result.invalidProductIds.empty()) {
        SharedUtils::ShowError_Lumo("Total invalid products: " +
                                    std::to_string(result.invalidProductIds.size()));
        SharedUtils::ShowError_Lumo("Here are the invalid product ids:");
        for (size_t i = 0; i < result.invalidProductIds.size(); ++i)
            SharedUtils::ShowError_Lumo(Line(i, result.invalidProductIds[i]));
    }
}

// The pointer refers into Products and is good only until the next successful initialisation
// replaces the list. Null means the id is unknown or no list has arrived yet.
const services::BillingProduct* Lumo_InAppController::ProductFor(
    const std::string& productId) const {
    if (!Products) return nullptr;
    for (const services::BillingProduct& p : *Products)
        if (p.id == productId) return &p;
    return nullptr;
}

// Grants nothing itself: the result comes later through OnTransactionStateChanged. An id the store
// has not reported is refused, so buying works only after a successful initialisation.
void Lumo_InAppController::BuyInAppProduct(const std::string& item_id) {
    if (!ProductFor(item_id)) {
        SharedUtils::ShowError_Lumo("Product id: " + item_id + " is incorrect.");
        return;
    }
    if (Billing().IsProductPurchased(item_id)) {
        engine::GetService<services::AlertDialogs>().Show(
            {"Already Purchased",
             "You already own this item. Would you like to restore your purchases now?",
             {{"Restore Purchases", [this] { RestorePurchases(); }}, {"Cancel"}}},
            this);
        return;
    }
    Billing().BuyProduct(item_id);
}

void Lumo_InAppController::RestorePurchases() {
    Billing().RestorePurchases();
}

std::optional<std::string> Lumo_InAppController::GetBillingProductPrice(
    const std::string& id) const {
    const services::BillingProduct* product = ProductFor(id);
    if (!product) return std::nullopt;
    // For example, a localized price of "$4.99" with the code "USD" gives "$4.99 USD".
    return product->localizedPrice + " " + product->priceCurrencyCode;
}

// One list can mix states, so each entry is judged alone and a failure does not hold up the
// purchases after it. States other than Failed and Purchased need no action here.
void Lumo_InAppController::OnTransactionStateChanged(const services::TransactionList& list) {
    for (const BillingTransaction& transaction : list) {
        switch (transaction.state) {
            case TransactionState::Failed:
                SharedUtils::ShowError_Lumo("Product purchase with id:" + transaction.productId +
                                            " failed with error. Error: " + transaction.error);
                break;
            case TransactionState::Purchased:
                CompletePurchase(transaction);
                break;
            default:
                break;
        }
    }
}

// The order matters: apply, save, then finish. Each early return leaves the transaction unfinished
// with the store, so a purchase that was not applied or not saved is not marked as done.
void Lumo_InAppController::CompletePurchase(const BillingTransaction& transaction) {
    const std::string& id = transaction.productId;
    if (!SaveData::Instance) {
        // Without a record there is nothing to write the effect to. The copy is kept here and
        // Update passes it back through this method once the record exists.
        waiting_.push_back(transaction);
        return;
    }
    bool applied = true;
    // The authored list decides the kind: an id found there runs its callback, and any other id is
    // treated as a coin pack. A callback returns no result, so a listed item counts as applied
    // even if its callback has no handlers.
    if (NonConsumeableItem* item = ItemFor(id))
        item->NonConsumeableItemPurchaseCallback.Invoke();
    else
        applied = ConsumeableItemPurchasedCallback(id);
    if (!applied) {
        SharedUtils::ShowError_Lumo("Product purchased with ID : " + id +
                                    " could not be applied; it is kept for the next start.");
        return;
    }
    // Finished only once its effect is on disk: a kill before that must find it again.
    const bool saved = Lumo_SaveSystem::SaveProgress();
    if (saved)
        SharedUtils::ShowMessage_Lumo("Product purchased with ID : " + id +
                                      " finished successfully.");
    // The sound is optional and must not block the purchase. HasInstance is asked first so that
    // Instance() is not used when there is no game manager.
    if (GameManager::HasInstance() && GameManager::Instance().IsSFXControllerAvailable())
        Lumo_SFXController::Instance->PlaySingleSFX(Shared::SoundType::CurrencyItemPurchase);
    if (!saved) {
        SharedUtils::ShowError_Lumo("Product purchased with ID : " + id +
                                    " could not be saved; it is kept for the next start.");
        return;
    }
    // Reached only with the effect both applied and saved.
    Billing().FinishTransaction(transaction);
}

// The result decides the purchase's fate: false makes CompletePurchase stop before saving and
// finishing.
bool Lumo_InAppController::ConsumeableItemPurchasedCallback(const std::string& itemid) {
    if (Lumo_StoreManager* store = Lumo_StoreManager::Instance.Get())
        return store->CurrencyItemPurchased(itemid);
    SharedUtils::ShowError_Lumo(kNoStore);
    return false;
}

// An error is only logged, while an empty result tells the player there was nothing to restore.
void Lumo_InAppController::OnRestoreFinished(const services::RestoreResult& result) {
    if (!result.error.empty()) {
        SharedUtils::ShowError_Lumo("Request to restore purchases failed with error. Error: " +
                                    result.error);
        return;
    }
    if (result.transactions.empty()) {
        engine::GetService<services::AlertDialogs>().Show(
            {"Restored Failed", "You have not purchased any items.", {{"Ok"}}}, this);
        return;
    }
    SharedUtils::ShowMessage_Lumo(
        "Request to restore purchases finished successfully. Total restored products: " +
        std::to_string(result.transactions.size()));
    for (size_t i = 0; i < result.transactions.size(); ++i) {
        const std::string& id = result.transactions[i].productId;
        // Products without an authored item are just logged. A restore can run a callback for
        // something already granted, so authored callbacks must bear repeating; the unlock methods
        // below do, as setting isUnlocked twice changes nothing.
        if (NonConsumeableItem* item = ItemFor(id))
            item->NonConsumeableItemPurchaseCallback.Invoke();
        SharedUtils::ShowMessage_Lumo(Line(i, id));
    }
}

// The first item with the id wins. The pointer refers into NonConsumeableItems, so it must not be
// kept across a change to that list, such as GetIdentifiers adding to it.
NonConsumeableItem* Lumo_InAppController::ItemFor(const std::string& productId) {
    for (NonConsumeableItem& item : NonConsumeableItems)
        if (item.ItemIdentifier == productId) return &item;
    return nullptr;
}

bool Lumo_InAppController::NonConsumeableItemExist(const std::string& product_id) const {
    return std::any_of(NonConsumeableItems.begin(), NonConsumeableItems.end(),
                       [&](const NonConsumeableItem& i) { return i.ItemIdentifier == product_id; });
}

void Lumo_InAppController::GetIdentifiers(
    const std::vector<services::BillingProduct>& definitions) {
    // The check sees items added earlier in this same loop, so an id repeated in the definitions
    // is added once. Existing items and their callbacks are left as they are.
    for (const services::BillingProduct& d : definitions)
        if (d.type == services::ProductType::NonConsumable && !NonConsumeableItemExist(d.id))
            NonConsumeableItems.emplace_back(d.id);
}

void Lumo_InAppController::AdsRemoved() {
    Adloom::AdsManager::PermenantRemoveAds();
}

// Needs the progress record but creates the player list when it is missing. Repeating the call is
// harmless to the data, though it saves and notifies again.
void Lumo_InAppController::UnlockAllPlayers() {
    const auto& record = SaveData::Instance.get();
    if (!record) {
        SharedUtils::ShowError_Lumo("Players could not be unlocked: there is no progress record.");
        return;
    }
    if (!record->PlayersData) record->PlayersData = std::make_shared<PlayerList>();
    PlayerList& players = *record->PlayersData;
    // The purchase covers the players the selection screen has not listed yet, too.
    const auto total =
        static_cast<size_t>(std::clamp(LumoSettings::GetTotalPlayers(), 0, kMostPlayers));
    // Only ever grows the list: with 12 players in the settings, 5 saved entries become 12, while
    // 15 stay 15 and are all unlocked. A negative setting clamps to 0 and adds none.
    if (players.size() < total) players.resize(total);
    for (PlayerData& player : players) player.isUnlocked = true;
    record->AllPlayersPurchased = true;
    // The result is not needed here: when this runs as a purchase callback, CompletePurchase saves
    // again and decides by that save.
    Lumo_SaveSystem::SaveProgress();
    // Raised after the record is changed, so a listener that reads it sees the players unlocked.
    OnPlayersUnlocked.Invoke();
}

// PlayerID is a zero-based index: a list of 4 accepts 0 to 3. Unlike UnlockAllPlayers this never
// extends the list, so a player without an entry yet is refused.
void Lumo_InAppController::UnlockSpecificPlayer(int32_t PlayerID) {
    const auto& record = SaveData::Instance.get();
    if (!record || !record->PlayersData || PlayerID < 0 ||
        static_cast<size_t>(PlayerID) >= record->PlayersData->size()) {
        SharedUtils::ShowError_Lumo("There is no player " + std::to_string(PlayerID) +
                                    " to unlock.");
        return;
    }
    (*record->PlayersData)[static_cast<size_t>(PlayerID)].isUnlocked = true;
    Lumo_SaveSystem::SaveProgress();
    OnPlayersUnlocked.Invoke();
}

// Only informs the player; it neither grants nor saves anything.
void Lumo_InAppController::PurchaseAlertMessage(const std::string& Message) {
    engine::GetService<services::AlertDialogs>().Show({"Purchase Successful", Message, {{"Ok"}}},
                                                      this);
}

}  // namespace Quillmark::Lumora::Generic
