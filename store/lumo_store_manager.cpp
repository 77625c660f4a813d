/*
 * Runs the store from row to receipt: it fills the rows, wires their taps, takes coins and credits
 * packs. A tap on a virtual item passes a balance check, then a prompt, and the prompt's callback
 * completes the purchase through tempID, tempIdentifer and tempCurrency. A tap on a coin pack only
 * hands the product id to the in-app controller; the credit comes separately through
 * CurrencyItemPurchased, which finds the pack by that id. Both paths change the coins in SaveData,
 * save progress and then refresh the label. The rows do nothing until Initialize has run.
 */
#include "store/lumo_store_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "kit/shared/singleton.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/services/alert_dialogs.h"
#include "store/lumo_in_app_controller.h"

namespace Quillmark::Lumora::Generic {

using Settings::LumoSettings;
using Shared::CurrencyTypes;
using Shared::SharedUtils;
using Shared::SoundType;

namespace {

constexpr const char* kNoController =
    "Lumo_InAppController is not present in the scene or it is disabled.";

void PlaySound(SoundType sound) {
    // Asked without making the game manager: the store may run before anything made it.
    if (GameManager::HasInstance() && GameManager::Instance().IsSFXControllerAvailable())
        Lumo_SFXController::Instance->PlaySingleSFX(sound);
}

// Finds a part of a row by its child's name. Null when the child is missing or has no component of
// type T, so callers must test the result.
template <class T>
T* Child(const engine::ui::Button* row, const char* name) {
    engine::Transform* child = row->transform()->Find(name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

// Each part is filled only if it exists, so a row may leave out its price or icon, and an item
// without a button is skipped.
void FillRow(const engine::Ref<engine::ui::Button>& button, const std::string& name,
             const std::string& price, const std::string& icon) {
    const engine::ui::Button* row = button.Get();
    if (!row) return;
    if (auto* text = Child<engine::ui::Text>(row, "Name")) text->text = name;
    if (auto* text = Child<engine::ui::Text>(row, "Price")) text->text = price;
    if (auto* image = Child<engine::ui::Image>(row, "Icon")) image->sprite = icon;
}

}  // namespace

// Price, AmountToGive, Icon and ItemButton keep their defaults, so a pack built this way credits 0
// coins until an amount is set.
CurrencyItem::CurrencyItem(std::string name, std::string description, std::string identifier)
    : Name(std::move(name)),
      DisplayMessage(std::move(description)),
      Identifier(std::move(identifier)) {}

void Lumo_StoreManager::Awake() {
    Shared::KeepFirstInstance(Instance, this);
}

// Can be run again, for example to show new prices: the texts are overwritten and the old click
// listeners are dropped first.
void Lumo_StoreManager::Initialize() {
    if (engine::GameObject* panel = StorePanel.Get()) panel->SetActive(false);
    UpdateCoins();
    const engine::Object* owner = this;
    for (size_t i = 0; i < VirtualItems.size(); ++i) {
        const VirtualItem& item = VirtualItems[i];
        FillRow(item.ItemButton, item.Name, std::to_string(item.Price), item.Icon);
        if (engine::ui::Button* row = item.ItemButton.Get()) {
            // Without this a second Initialize would leave two listeners on the row, and one tap
            // would queue the purchase twice.
            row->onClick.RemoveAllListeners();
            // Captures the index, not the item: a reference into the vector would dangle once the
            // vector reallocates. QueuePurchaseVirtualItem checks the range at click time.
            row->onClick.Add([this, i] { QueuePurchaseVirtualItem(static_cast<int32_t>(i)); },
                             owner);
        }
    }
    Lumo_InAppController* controller = Lumo_InAppController::Instance.Get();
    for (size_t i = 0; i < CurrencyItems.size(); ++i) {
        const CurrencyItem& item = CurrencyItems[i];
        std::string price;
        // An unknown price leaves the text empty, as does a missing controller; the row can still
        // be tapped.
        if (controller) price = controller->GetBillingProductPrice(item.Identifier).value_or("");
        FillRow(item.ItemButton, item.Name, price, item.Icon);
        if (engine::ui::Button* row = item.ItemButton.Get()) {
            row->onClick.RemoveAllListeners();
            // The identifier as it is at click time.
            row->onClick.Add(
                [this, i] {
                    // The list may have become shorter since the row was wired, so the index is
                    // checked before it is used.
                    if (i < CurrencyItems.size())
                        PurchaseCurrencyItem(CurrencyItems[i].Identifier, static_cast<int32_t>(i));
                },
                owner);
        }
    }
}

// Copies the balance into the label, or 0 when there is no progress record. The label does not
// follow the record by itself, so whatever changes the coins here calls this afterwards.
void Lumo_StoreManager::UpdateCoins() {
    engine::ui::Text* label = Coins.Get();
    if (!label) return;
    const auto& record = SaveData::Instance.get();
    label->text = std::to_string(record ? record->Coins : 0);
}

void Lumo_StoreManager::QueuePurchaseVirtualItem(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= VirtualItems.size()) {
        SharedUtils::ShowError_Lumo("There is no virtual item " + std::to_string(id) + ".");
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
    if (CurrencyCheck(item.Price, item.Currency)) {
        // Must come before the prompt, whose confirm callback copies tempID when it is built.
        tempID = id;
        ShowItemPurchasePrompt(item.Name, std::to_string(item.Price), item.Identifier,
                               item.Currency);
    } else {
        ShowDismissPrompt("Cannot Purchase",
                          "You don't have enough " + Shared::ToString(item.Currency) + ".");
    }
}

// True when the record holds at least the amount: with 100 coins a price of 100 passes and 101
// does not. A negative amount is refused because subtracting it would add coins. Currencies other
// than Coins, or a missing record, also give false.
bool Lumo_StoreManager::CurrencyCheck(int32_t amount, CurrencyTypes currency) const {
    if (currency != CurrencyTypes::Coins || amount < 0) return false;
    const auto& record = SaveData::Instance.get();
    return record && record->Coins >= amount;
}

void Lumo_StoreManager::ShowItemPurchasePrompt(const std::string& itemName,
                                               const std::string& itemPrice,
                                               const std::string& identifier,
                                               CurrencyTypes currency) {
    tempIdentifer = identifier;
    tempCurrency = currency;
    // Each prompt confirms the item it asked about, once: a second prompt queued behind it
    // (a double tap on another row) does not make this one buy that other item.
    auto used = std::make_shared<bool>(false);
    // The callback owns copies of the id, identifier and currency, because the members may change
    // while the prompt is open. The flag is held by shared_ptr so that copies of the callback
    // share one flag.
    auto confirm = [this, used, id = tempID, identifier, currency] {
        if (*used) return;
        *used = true;
        // PurchaseVirtualItem takes no arguments and reads these members, so they are put back to
        // what this prompt asked about; a tap on a coin pack, for instance, overwrites tempID.
        tempID = id;
        tempIdentifer = identifier;
        tempCurrency = currency;
        PurchaseVirtualItem();
    };
    engine::GetService<services::AlertDialogs>().Show(
        {"Confirm your purchase",
         "Do you want to buy " + itemName + " for " + itemPrice + " " + Shared::ToString(currency) +
             "?",
         {{"Purchase", std::move(confirm)}, {"Cancel"}}},
        this);
}

void Lumo_StoreManager::ShowDismissPrompt(const std::string& title, const std::string& message) {
    engine::GetService<services::AlertDialogs>().Show({title, message, {{"Ok"}}}, this);
}

void Lumo_StoreManager::PurchaseVirtualItem() {
    if (!tempIdentifer) return;
    // Taken at once, so nothing can complete the same confirmation a second time.
    const std::string identifier = std::move(*tempIdentifer);
    // Moving the string out leaves the optional engaged, so only this reset makes the check at the
    // top stop a second call.
    tempIdentifer.reset();
    if (tempID < 0 || static_cast<size_t>(tempID) >= VirtualItems.size()) {
        SharedUtils::ShowError_Lumo("There is no virtual item " + std::to_string(tempID) + ".");
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<size_t>(tempID)];
    // The balance may have changed since the prompt was shown.
    if (!CurrencyCheck(item.Price, tempCurrency)) {
        ShowDismissPrompt("Cannot Purchase",
                          "You don't have enough " + Shared::ToString(tempCurrency) + ".");
        UpdateCoins();
        return;
    }
    // The check above passes only for Coins with a record present, so the record can be used here
    // without a null test. A price of 30 adds -30.
    if (tempCurrency == CurrencyTypes::Coins) SaveData::Instance.get()->AddCoins(-item.Price);
    if (identifier == kBulletsId) engine::Log::Info("One Hundred Bullets");
    PlaySound(SoundType::VirtualItemPurchased);
    // Saved after the coins are taken, so the stored balance already includes the price.
    Lumo_SaveSystem::SaveProgress();
    ShowDismissPrompt("Item Purchased", item.Name + " Added to Your Inventory !");
    UpdateCoins();
}

// Starts the purchase and credits nothing itself. The index is only noted in tempID; the credit is
// matched by product id.
void Lumo_StoreManager::PurchaseCurrencyItem(const std::string& product_id, int32_t index) {
    tempID = index;
    if (Lumo_InAppController* controller = Lumo_InAppController::Instance.Get())
        controller->BuyInAppProduct(product_id);
    else
        SharedUtils::ShowError_Lumo(kNoController);
}

// Returns the first pack with the id, so of two packs sharing one id the later is never found. The
// pointer goes into CurrencyItems and is valid only until that vector changes.
const CurrencyItem* Lumo_StoreManager::PackFor(const std::string& productId) const {
    for (const CurrencyItem& item : CurrencyItems)
        if (item.Identifier == productId) return &item;
    return nullptr;
}

bool Lumo_StoreManager::CurrencyItemPurchased(const std::string& item_identifier) {
    // The pack is the one the store reports, not the row tapped last: a purchase delivered
    // again at start, or one that completes after another row was tapped, credits what was paid.
    const CurrencyItem* pack = PackFor(item_identifier);
    if (!pack) {
        SharedUtils::ShowError_Lumo("No coin pack has the product id " + item_identifier +
                                    "; nothing is credited.");
        return false;
    }
    const auto& record = SaveData::Instance.get();
    if (!record) {
        SharedUtils::ShowError_Lumo("The coin pack " + item_identifier +
                                    " cannot be credited: there is no progress record.");
        return false;
    }
    // A negative amount counts as 0, so a wrongly authored pack cannot take coins away: -50 adds
    // 0, 500 adds 500.
    if (pack->CurrencyType == CurrencyTypes::Coins)
        record->AddCoins(std::max<int32_t>(pack->AmountToGive, 0));
    const bool saved = Lumo_SaveSystem::SaveProgress();
    ShowDismissPrompt("Item Purchased", pack->DisplayMessage);
    PlaySound(SoundType::CurrencyItemPurchase);
    UpdateCoins();
    tempID = 0;
    return saved;
}

// The balance is refreshed before the panel appears, so no old number is shown. Without StopTime
// the time scale is left as it is.
void Lumo_StoreManager::OpenStore(bool StopTime) {
    UpdateCoins();
    if (engine::GameObject* panel = StorePanel.Get()) panel->SetActive(true);
    ButtonPressed();
    if (StopTime) engine::Time::SetTimeScale(LumoSettings::GetPauseTimeScale());
}

// Sets the default time scale whether or not OpenStore changed it, so closing also ends a pause
// that was set elsewhere.
void Lumo_StoreManager::CloseStore() {
    UpdateCoins();
    if (engine::GameObject* panel = StorePanel.Get()) panel->SetActive(false);
    engine::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressed();
}

void Lumo_StoreManager::ButtonPressed() {
    PlaySound(SoundType::ButtonPressed);
}

// The check runs against the list as it grows, so a product id that appears twice in the
// definitions is added once. Packs already listed keep their authored values, and products of
// other types are passed over.
void Lumo_StoreManager::GetIdentifiers(const std::vector<services::BillingProduct>& definitions) {
    for (const services::BillingProduct& d : definitions)
        if (d.type == services::ProductType::Consumable && !ConsumeableItemExist(d.id))
            CurrencyItems.emplace_back(d.title, d.description, d.id);
}

bool Lumo_StoreManager::ConsumeableItemExist(const std::string& product_id) const {
    return PackFor(product_id) != nullptr;
}

}  // namespace Quillmark::Lumora::Generic
