#pragma once
// The player-selection screen: the player browses the characters, sees which are locked and how
// to unlock them, buys them with coins or through the platform store, and picks the one to play
// with. Unlock states live in the save data; the chosen character is the session's
// CurrentPlayer. Characters bought through the platform store are unlocked by the purchase
// controller when the store reports the purchase, by the product bought; this screen only shows
// them then.
#include <cstdint>
#include <vector>

#include "kit/menu/press_guard.h"
#include "kit/players/player_attributes.h"
#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace Quillmark::Lumora::Generic {

class Lumo_PlayerSelection : public engine::Behaviour {
  public:
    // Set by the scene author.
    bool EnablePlayerInfo = false;
    std::vector<PlayerAttributes> Players;
    engine::Ref<engine::GameObject> purchasesAllBtn;
    engine::Ref<engine::ui::Text> PlayerName;
    engine::Ref<engine::GameObject> PlayerInfoObject;
    engine::Ref<engine::ui::Text> PlayerInfoText;
    engine::Ref<engine::ui::Text> CoinsAmount;
    engine::Ref<engine::ui::Button> PurchaseButton_Virtual;
    engine::Ref<engine::ui::Text> PurchaseAmount_Virtual;
    engine::Ref<engine::ui::Button> PurchaseButton_Currency;
    engine::Ref<engine::ui::Text> PurchaseAmount_Currency;
    engine::Ref<engine::ui::Button> NextPlayer;
    engine::Ref<engine::ui::Button> PreviousPlayer;
    engine::Ref<engine::GameObject> ChoosePlayer;
    int32_t AdCounter = 3;
    Shared::PlacementNames PlacementName = Shared::PlacementNames::LevelSelection;

    // Run-time: the character on display and the openings counted for the ad.
    int32_t currentPlayer = 0;
    int32_t currentCounter = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The buttons' operations.
    void SelectPrevious();
    void SelectNext();
    void SelectPlayer();
    void BackButton();
    void PurchasedAllPlayers();
    void PurchasePlayer(Shared::ItemPurchaseTypes purchaseType);

    // The purchase controller unlocked characters: show what the save data now holds.
    void PlayerPurchased();
    // Takes `amount` coins; false (and nothing taken) for more than the balance or a negative
    // amount.
    bool DecreaseCoins(int32_t amount);

    // Whether the character on display may be played.
    bool IsPlayerUnlocked() const;
    bool IsPlayerUnlocked(int32_t index) const;
    // Shows the character on display: preview, name, lock hint, purchase and choose buttons.
    void GetPlayerInfo();

  private:
    void ShowScreenAd();
    void UpdateCoins();
    void InitializePlayers();
    void ClampCurrent();
    bool Locked() const;
    bool NothingLeftToBuy() const;
    void ShowPurchaseButton(const engine::Ref<engine::ui::Button>& button,
                            const engine::Ref<engine::ui::Text>& amount, const std::string& price,
                            Shared::ItemPurchaseTypes type);
    void BuyWithCoins();
    void BuyInStore();
    bool Press(const std::string& button) { return presses_.First(button); }

    PressGuard presses_;
};

}  // namespace Quillmark::Lumora::Generic
