/*
 * Runs the character shop. currentPlayer is an index into Players, and GetPlayerInfo redraws the
 * screen for it after a move or a purchase. Bought characters are flagged in the progress record's
 * PlayersData, matched to Players by position, while the character in play is the session's
 * CurrentPlayer. OnEnable sizes that list before its first redraw, so a new record already shows
 * its first character as unlocked. A coin purchase unlocks at once; a store purchase is only
 * requested here and comes back through OnPlayersUnlocked, which saves and redraws.
 */
#include "kit/players/lumo_player_selection.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/lumo_game_session.h"
#include "kit/shared/shared_utils.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/alert_dialogs.h"
#include "store/lumo_in_app_controller.h"

namespace Quillmark::Lumora::Generic {
namespace {

using Settings::LumoSettings;
using Shared::ItemPurchaseTypes;
using Shared::SharedUtils;
using Shared::SoundType;

constexpr const char* kNoInAppController =
    "Lumo_InAppController is not present in the scene or it is disabled.";

void PlaySound(SoundType sound) {
    if (Lumo_SFXController* sfx = Lumo_SFXController::Available()) sfx->PlaySingleSFX(sound);
}

// This helper and the two after it skip an empty reference, so a scene may leave out a panel,
// label or button that is handled through them.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->text = text;
}

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (engine::ui::Button* b = button.Get()) b->SetInteractable(on);
}

// The live purchase controller, when it is switched on.
Lumo_InAppController* InApp() {
    Lumo_InAppController* c = Lumo_InAppController::Instance.Get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Null while no progress is loaded. SaveData::Instance keeps the ownership, and methods fetch the
// pointer anew because a progress reset swaps in another object.
SaveData* Record() {
    return SaveData::Instance.get().get();
}

// The store's own price when it has answered; the authored one until then.
std::string StorePrice(const PlayerAttributes& p) {
    if (Lumo_InAppController* c = InApp())
        if (auto price = c->GetBillingProductPrice(std::to_string(p.CurrencyItemIndex)))
            return *price;
    // Two decimals and no currency sign: 1.5 becomes "1.50".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(p.CurrencyItemPrice));
    return text;
}

}  // namespace

void Lumo_PlayerSelection::OnEnable() {
    // The screen reads the progress at once; a screen opened first in a run loads it.
    if (!Record()) Lumo_GameSession::Instance().InitializeGame();
    if (Lumo_InAppController* c = Lumo_InAppController::Instance.Get()) {
        // Removing first leaves a single subscription however often the screen is enabled, so one
        // purchase is not handled twice.
        c->OnPlayersUnlocked.Remove(this);
        c->OnPlayersUnlocked.Add([this] { PlayerPurchased(); }, static_cast<const Object*>(this));
    }
    ShowScreenAd();
    UpdateCoins();
    InitializePlayers();
    GetPlayerInfo();
    const SaveData* record = Record();
    if (record && record->AllPlayersPurchased) engine::Log::Info("all purchased");
}

// The callback captures this, so it must not outlive the enabled screen. A purchase reported in
// the meantime shows at the next OnEnable, which reads the record again.
void Lumo_PlayerSelection::OnDisable() {
    if (Lumo_InAppController* c = Lumo_InAppController::Instance.Get())
        c->OnPlayersUnlocked.Remove(this);
}

// currentCounter counts openings and the ad belongs to count 0. With AdCounter 3 the count runs 0,
// 1, 2 and then returns to 0, so one opening in three asks for an ad; with 2 or less it is one in
// two. The count moves on even when the placement is missing.
void Lumo_PlayerSelection::ShowScreenAd() {
    const auto placement = LumoSettings::GetPlacementByName(PlacementName);
    const int32_t n = currentCounter;
    currentCounter = n + 1;
    if (n == 0) {
        if (placement)
            Adloom::AdsManager::ShowAds(Shared::PlacementNames::PlayerSelection);
        else
            SharedUtils::ShowWarning_Lumo("Placement not defined for " +
                                          Shared::ToString(PlacementName) + " in LumoSettings !");
    } else if (n + 1 >= AdCounter) {
        // At or past the count: a counter of 1 or less would otherwise never come round again.
        currentCounter = 0;
    }
}

void Lumo_PlayerSelection::UpdateCoins() {
    if (const SaveData* record = Record()) SetText(CoinsAmount, std::to_string(record->Coins));
}

// Brings the saved list up to the length of Players without touching existing entries, so earlier
// purchases survive when characters are added at the end. Reordering Players would hand those
// unlocks to other characters, since entries match by index alone.
void Lumo_PlayerSelection::InitializePlayers() {
    LumoSettings::SetTotalPlayers(static_cast<int32_t>(Players.size()));
    SaveData* record = Record();
    if (!record) return;
    if (!record->PlayersData) record->PlayersData = std::make_shared<PlayerList>();
    PlayerList& list = *record->PlayersData;
    if (list.empty()) {
        // A new list starts with its first character unlocked and the rest locked.
        for (size_t i = 0; i < Players.size(); ++i) list.push_back(PlayerData(i == 0));
    } else if (list.size() < Players.size()) {
        // With 3 saved entries and 5 characters, indexes 3 and 4 are added as locked. A list
        // longer than Players is left as it is.
        list.resize(Players.size(), PlayerData(false));
    }
    Lumo_SaveSystem::SaveProgress();
}

void Lumo_PlayerSelection::ClampCurrent() {
    const auto last = static_cast<int32_t>(Players.size()) - 1;
    // With no characters last is -1, and std::clamp needs an upper bound no lower than the lower
    // one, hence the max. The index is then 0 with nothing behind it, so callers still test
    // Players.empty() before using it.
    currentPlayer = std::clamp(currentPlayer, 0, std::max(last, 0));
}

bool Lumo_PlayerSelection::IsPlayerUnlocked() const {
    return IsPlayerUnlocked(currentPlayer);
}

bool Lumo_PlayerSelection::IsPlayerUnlocked(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Players.size()) return false;
    const SaveData* record = Record();
    switch (Players[static_cast<size_t>(index)].PurchaseType) {
        case ItemPurchaseTypes::None:
            return true;
        case ItemPurchaseTypes::LevelBased:
            // Worked out from the level on each call, with no stored flag: a LevelRequired of 10
            // is met at level 10 but not at 9.
            return record && record->Level >= Players[static_cast<size_t>(index)].LevelRequired;
        default:
            // An entry the save data does not hold (a reset dropped the list) is locked.
            return record && record->PlayersData &&
                   static_cast<size_t>(index) < record->PlayersData->size() &&
                   (*record->PlayersData)[static_cast<size_t>(index)].isUnlocked;
    }
}

// With the GetLockPlayers setting off, no character counts as locked, whatever the record says.
bool Lumo_PlayerSelection::Locked() const {
    return LumoSettings::GetLockPlayers() && !IsPlayerUnlocked();
}

bool Lumo_PlayerSelection::NothingLeftToBuy() const {
    const SaveData* record = Record();
    if (record && record->AllPlayersPurchased) return true;
    // A character still waiting for its level also counts as left to buy. With no characters the
    // loop finds nothing and the answer is true.
    for (size_t i = 0; i < Players.size(); ++i)
        if (!IsPlayerUnlocked(static_cast<int32_t>(i))) return false;
    return true;
}

// Adds a listener without clearing earlier ones, so it relies on GetPlayerInfo having removed
// them; otherwise one press would run PurchasePlayer several times. The type is captured by value
// and tells the purchase which button was pressed.
void Lumo_PlayerSelection::ShowPurchaseButton(const engine::Ref<engine::ui::Button>& button,
                                              const engine::Ref<engine::ui::Text>& amount,
                                              const std::string& price, ItemPurchaseTypes type) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    b->onClick.AddListener([this, type] { PurchasePlayer(type); }, this);
    b->gameObject()->SetActive(true);
    SetText(amount, price);
}

void Lumo_PlayerSelection::GetPlayerInfo() {
    ClampCurrent();
    SetActive(PlayerInfoObject, EnablePlayerInfo);
    for (size_t i = 0; i < Players.size(); ++i)
        SetActive(Players[i].PlayerObject, static_cast<int32_t>(i) == currentPlayer);
    // Both buttons start hidden and without listeners on each redraw; only those that fit the
    // character are switched on again further down.
    for (const auto* button : {&PurchaseButton_Virtual, &PurchaseButton_Currency})
        if (engine::ui::Button* b = button->Get()) {
            b->gameObject()->SetActive(false);
            b->onClick.RemoveAllListeners();
        }
    // With 3 characters, index 0 disables the previous button and index 2 the next one. With none,
    // both are disabled.
    SetInteractable(PreviousPlayer, currentPlayer > 0);
    SetInteractable(NextPlayer, currentPlayer + 1 < static_cast<int32_t>(Players.size()));
    SetActive(purchasesAllBtn, !NothingLeftToBuy());
    // Must come before Players is indexed below.
    if (Players.empty()) {
        SetText(PlayerName, "");
        SetActive(ChoosePlayer, false);
        return;
    }
    const PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    SetText(PlayerName, p.PlayerName);

    if (!Locked()) {
        // No stale hint of another character over one that is free to play.
        SetActive(PlayerInfoObject, false);
        SetText(PlayerInfoText, "");
        // Hidden when the character on display is already the one in play.
        SetActive(ChoosePlayer, Lumo_GameSession::Instance().CurrentPlayer != currentPlayer);
        return;
    }
    SetActive(ChoosePlayer, false);
    if (EnablePlayerInfo) SetActive(PlayerInfoObject, true);
    SetText(PlayerInfoText, p.PlayerInfo);
    // VirtualOrCurrencyItem sets both flags and shows both buttons. A locked LevelBased character
    // sets neither, leaving just its info text.
    const bool coins = p.PurchaseType == ItemPurchaseTypes::VirtualItem ||
                       p.PurchaseType == ItemPurchaseTypes::VirtualOrCurrencyItem;
    const bool store = p.PurchaseType == ItemPurchaseTypes::CurrencyItem ||
                       p.PurchaseType == ItemPurchaseTypes::VirtualOrCurrencyItem;
    if (coins)
        ShowPurchaseButton(PurchaseButton_Virtual, PurchaseAmount_Virtual,
                           std::to_string(p.VirtualItemPrice), ItemPurchaseTypes::VirtualItem);
    if (store)
        ShowPurchaseButton(PurchaseButton_Currency, PurchaseAmount_Currency, StorePrice(p),
                           ItemPurchaseTypes::CurrencyItem);
}

void Lumo_PlayerSelection::SelectPrevious() {
    if (!Press("SelectPrevious")) return;
    PlaySound(SoundType::ButtonPressed);
    // May step to -1 for a moment; GetPlayerInfo clamps it before any use. SelectNext relies on
    // the same at the other end.
    --currentPlayer;
    GetPlayerInfo();
}

void Lumo_PlayerSelection::SelectNext() {
    if (!Press("SelectNext")) return;
    PlaySound(SoundType::ButtonPressed);
    ++currentPlayer;
    GetPlayerInfo();
}

void Lumo_PlayerSelection::SelectPlayer() {
    if (!Press("SelectPlayer")) return;
    PlaySound(SoundType::ButtonPressed);
    ClampCurrent();
    // Checked again here rather than trusting the button to be hidden, so a locked character never
    // reaches the session.
    if (Players.empty() || Locked()) {
        SharedUtils::ShowWarning_Lumo("Player " + std::to_string(currentPlayer) +
                                      " is locked and cannot be chosen.");
        return;
    }
    // The choice goes to the session alone; it is not written to the progress record here.
    Lumo_GameSession::Instance().CurrentPlayer = currentPlayer;
    SetActive(ChoosePlayer, false);
}

void Lumo_PlayerSelection::BackButton() {
    if (!Press("BackButton")) return;
    PlaySound(SoundType::ButtonPressed);
    if (Lumo_InterfaceController* ui = Lumo_InterfaceController::Instance.Get())
        ui->StartMainMenu(Shared::Scenes::PlayerSelection);
    else
        engine::Log::Warning("Player selection found no interface controller to go back with.");
}

void Lumo_PlayerSelection::PurchasedAllPlayers() {
    if (!Press("PurchasedAllPlayers")) return;
    // The players are unlocked when the store reports the purchase (PlayerPurchased), never on
    // the strength of having asked.
    if (Lumo_InAppController* c = InApp())
        c->BuyInAppProduct(LumoSettings::GetUnlockPlayersId());
    else
        SharedUtils::ShowError_Lumo(kNoInAppController);
}

void Lumo_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
    // The type is part of the key, so the coin and store buttons are guarded separately. If both
    // are pressed in one frame and the coins suffice, the second press finds the character
    // unlocked and stops below.
    if (!Press("PurchasePlayer" + Shared::ToString(purchaseType))) return;
    ClampCurrent();
    // BuyWithCoins and BuyInStore index Players, and BuyWithCoins dereferences the record, without
    // tests of their own; this line and the clamp above make that valid.
    if (Players.empty() || !Record()) return;
    // Already free to play: nothing is charged, and the redraw removes the outdated buttons.
    if (!Locked()) {
        GetPlayerInfo();
        return;
    }
    switch (purchaseType) {
        case ItemPurchaseTypes::VirtualItem:
            BuyWithCoins();
            break;
        case ItemPurchaseTypes::CurrencyItem:
            BuyInStore();
            break;
        default:
            break;
    }
    // DecreaseCoins saved the balance before isUnlocked was set, so this save is the one that
    // writes the unlock.
    Lumo_SaveSystem::SaveProgress();
    UpdateCoins();
    GetPlayerInfo();
}

void Lumo_PlayerSelection::BuyWithCoins() {
    const PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    auto& alerts = engine::GetService<services::AlertDialogs>();
    SaveData& record = *Record();
    // A missing or short list is filled before any coins are taken, because the unlock below
    // indexes it unchecked.
    if (!record.PlayersData || static_cast<size_t>(currentPlayer) >= record.PlayersData->size())
        InitializePlayers();
    // Payment comes first, so a refusal leaves the character locked and the balance unchanged.
    if (!DecreaseCoins(p.VirtualItemPrice)) {
        alerts.Show({"Purchase Failed",
                     "You need " + std::to_string(p.VirtualItemPrice) + " coins to buy this item.",
                     {{"Ok"}}},
                    this);
        return;
    }
    (*record.PlayersData)[static_cast<size_t>(currentPlayer)].isUnlocked = true;
    PlaySound(SoundType::VirtualItemPurchased);
    alerts.Show({"Player Unlocked", "You have unlocked " + p.PlayerName + ".", {{"Ok"}}}, this);
}

// The product id is CurrencyItemIndex as text, the same key StorePrice uses to look up the price.
// Nothing is unlocked here; that waits for the store's report.
void Lumo_PlayerSelection::BuyInStore() {
    const PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    if (Lumo_InAppController* c = InApp())
        c->BuyInAppProduct(std::to_string(p.CurrencyItemIndex));
    else
        SharedUtils::ShowError_Lumo(kNoInAppController);
}

void Lumo_PlayerSelection::PlayerPurchased() {
    // The controller has unlocked what the store reported, by the product bought; the
    // character on display may be another one by now, so nothing is unlocked here.
    Lumo_SaveSystem::SaveProgress();
    UpdateCoins();
    GetPlayerInfo();
}

bool Lumo_PlayerSelection::DecreaseCoins(int32_t amount) {
    SaveData* record = Record();
    // A negative amount would add coins, so it is refused. The whole balance may be spent: 100
    // from 100 leaves 0, while 101 is turned down, so the balance cannot drop below zero here.
    if (!record || amount < 0 || amount > record->Coins) {
        SharedUtils::ShowWarning_Lumo("Cannot take " + std::to_string(amount) +
                                      " coins from a balance of " +
                                      std::to_string(record ? record->Coins : 0) + ".");
        return false;
    }
    record->Coins -= amount;
    UpdateCoins();
    Lumo_SaveSystem::SaveProgress();
    return true;
}

}  // namespace Quillmark::Lumora::Generic
