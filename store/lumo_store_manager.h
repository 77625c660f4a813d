#pragma once
// The in-game store: a panel with two lists of rows. Virtual items are bought with the coins of
// the save record after a confirmation; coin packs are bought for real money through the
// platform store (Lumo_InAppController) and credit their coins when the purchase completes.
// Every change is saved at once. Persistent: the first store of a run stays, any later copy is
// destroyed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/services/billing.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace Quillmark::Lumora::Generic {

// A row bought with coins; the scene author fills the list.
struct VirtualItem {
    std::string Name;
    std::string Description;  // not shown
    std::string Identifier;   // decides what the purchase grants
    Shared::CurrencyTypes Currency = Shared::CurrencyTypes::Coins;
    int32_t Price = 0;
    std::string Icon;  // resource path of the row's image
    // The row; its children "Name" (text), "Price" (text) and "Icon" (image) are filled in.
    engine::Ref<engine::ui::Button> ItemButton;
};

// A coin pack sold by the platform store.
struct CurrencyItem {
    CurrencyItem() = default;
    CurrencyItem(std::string name, std::string description, std::string identifier);

    std::string Name;
    std::string DisplayMessage;  // the message after the purchase
    std::string Identifier;      // the product id at the platform store
    std::string Price;           // authored; the row shows the store's price instead
    Shared::CurrencyTypes CurrencyType = Shared::CurrencyTypes::Coins;  // only Coins credits
    int32_t AmountToGive = 0;
    std::string Icon;
    engine::Ref<engine::ui::Button> ItemButton;
};

class Lumo_StoreManager : public engine::Behaviour {
  public:
    static constexpr const char* kBulletsId = "onehundred_bullets";

    // The live store; empty when none exists or it was destroyed.
    static inline engine::Ref<Lumo_StoreManager> Instance;

    // Set by the scene author.
    std::vector<VirtualItem> VirtualItems;
    std::vector<CurrencyItem> CurrencyItems;
    engine::Ref<engine::GameObject> StorePanel;
    engine::Ref<engine::ui::Text> Coins;

    // The item last chosen: the virtual item awaiting confirmation, or the coin pack whose
    // purchase is under way.
    int32_t tempID = 0;
    std::optional<std::string> tempIdentifer;  // none: no virtual item awaits confirmation
    Shared::CurrencyTypes tempCurrency = Shared::CurrencyTypes::Coins;

    void Awake() override;

    // Builds the rows; called when the platform store has reported its products.
    void Initialize();
    void UpdateCoins();
    void QueuePurchaseVirtualItem(int32_t id);
    bool CurrencyCheck(int32_t amount, Shared::CurrencyTypes currency) const;
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                const std::string& identifier, Shared::CurrencyTypes currency);
    void ShowDismissPrompt(const std::string& title, const std::string& message);
    // The confirmation's "Purchase": completes the virtual purchase awaiting it.
    void PurchaseVirtualItem();
    void PurchaseCurrencyItem(const std::string& product_id, int32_t index);
    // Credits the coin pack with this product id and saves. False when nothing could apply the
    // purchase (no pack has the id, no progress record) or it could not be saved: the platform
    // store then keeps it unfinished and delivers it again.
    bool CurrencyItemPurchased(const std::string& item_identifier);
    void OpenStore(bool StopTime);
    void CloseStore();
    void ButtonPressed();

    // Authoring-time: a coin pack for every consumable product not listed yet.
    void GetIdentifiers(const std::vector<services::BillingProduct>& definitions);
    bool ConsumeableItemExist(const std::string& product_id) const;

  private:
    const CurrencyItem* PackFor(const std::string& productId) const;
};

}  // namespace Quillmark::Lumora::Generic
