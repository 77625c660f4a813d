/*
 * Builds the "Store" object: the panel with its window, balance and item rows, the store manager
 * with its catalogue, and the in-app purchase controller. Each row's button is stored in the item
 * it sells, and the finished item is then put in the manager's list, so layout and catalogue grow
 * together. Purchases made for good have no row; each is a product id with a callback into the
 * controller. The manager and the controller sit on the root and the panel is a child, so closing
 * the panel leaves both running.
 */
#include "game/screens/store_panel.h"

#include <string>
#include <vector>

#include "game/screens/player_selection_screen.h"
#include "game/screens/screen_buttons.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/settings/lumo_settings.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"
#include "store/lumo_in_app_controller.h"
#include "store/lumo_store_manager.h"
#include "store/lumo_store_panel.h"

using namespace engine;
using Quillmark::Lumora::Generic::CurrencyItem;
using Quillmark::Lumora::Generic::Lumo_InAppController;
using Quillmark::Lumora::Generic::Lumo_StoreManager;
using Quillmark::Lumora::Generic::Lumo_StorePanel;
using Quillmark::Lumora::Generic::NonConsumeableItem;
using Quillmark::Lumora::Generic::VirtualItem;
using Quillmark::Lumora::Settings::LumoSettings;
using ui::Anchor;

namespace screens {
namespace {

// Rows are centred in the window, so 480 - 432 leaves a margin of 24 on each side.
constexpr float kWidth = 480, kRowWidth = 432, kRowHeight = 76, kRowGap = 10;
const ui::Color kRow{0.22f, 0.25f, 0.34f, 1.f};
const ui::Color kIconDisc{0.12f, 0.13f, 0.18f, 1.f};

// A row with the children the store fills: "Icon", "Name" and "Price", authored with the item's
// own name, price and icon until the store fills them. `coins` marks a price paid in coins with
// a coin after it.
ui::Button* Row(GameObject* window, const std::string& name, float top, bool coins,
                const std::string& title, const std::string& price, const std::string& icon) {
    // `top` is measured downwards from the window's upper edge and negated, because offsets here
    // grow upwards.
    GameObject* o = ui::CreatePanel(window, name, {Anchor::Top, {kRowWidth, kRowHeight}, {0, -top}},
                                    theme::Panel(kRow))
                        ->gameObject();
    auto* button = o->AddComponent<ui::Button>();
    ui::CreateImage(o, "Disc", {Anchor::Left, {58, 58}, {10, 0}}, theme::Circle(kIconDisc));
    // The icon is centred on the disc: the disc runs from 10 to 68 and the icon from 20 to 58,
    // both with their middle at 39. Changing one size means changing its offset too.
    ui::CreateImage(o, "Icon", {Anchor::Left, {38, 38}, {20, 0}},
                    {.sprite = icon, .color = theme::kGold});
    ui::CreateLabel(o, "Name", {Anchor::Left, {250, 40}, {82, 0}}, title,
                    {.fontSize = 21,
                     .alignment = ui::TextAnchor::MiddleLeft,
                     .color = theme::kInk,
                     .fontStyle = ui::FontStyle::Bold});
    // A price in coins is short and leaves its coin room; a store price is longer.
    const glm::vec2 priceSize = coins ? glm::vec2{90, 40} : glm::vec2{140, 40};
    // The coin mark takes 18 to 46 from the right edge, so a coin price ends at 52, a gap of 6
    // before it. A store price has no mark and ends at 18.
    const float priceRight = coins ? -52.f : -18.f;
    ui::CreateLabel(o, "Price", {Anchor::Right, priceSize, {priceRight, 0}}, price,
                    {.fontSize = 22,
                     .alignment = ui::TextAnchor::MiddleRight,
                     .color = theme::kGold,
                     .fontStyle = ui::FontStyle::Bold});
    if (coins)
        ui::CreateImage(o, "CoinMark", {Anchor::Right, {28, 28}, {-18, 0}},
                        theme::Icon("Coin", theme::kGold));
    return button;
}

// Adds the heading alone and leaves `top` to the caller, which moves on by 34: the heading's
// height of 28 and a gap of 6.
void Section(GameObject* window, const std::string& name, const std::string& text, float top) {
    ui::CreateLabel(window, name, {Anchor::Top, {kRowWidth, 28}, {0, -top}}, text,
                    {.fontSize = 17,
                     .alignment = ui::TextAnchor::MiddleLeft,
                     .color = theme::kMuted,
                     .fontStyle = ui::FontStyle::Bold});
}

}  // namespace

// The build scope is a local that lasts until the return, so the fields, the lists and the closed
// state of the panel are all in place before the components wake. Anything added here that a
// component reads on waking has to be set before the function ends.
GameObject* BuildStore() {
    // Fields first, as an authored scene has them, then the components wake.
    Engine::BuildScope scope;
    GameObject* root = GameObject::Create("Store");

    // The panel: over the screens and their banner, under the alerts its prompts use.
    GameObject* panel = CreateScreenCanvas("StorePanel", ui::SortingOrder::kDialogs, root);
    ui::CreatePanel(panel, "Shade", ui::Inset(0), {.color = {0.f, 0.f, 0.f, 0.6f}});
    constexpr float kHeight = 700;
    ui::CreateImage(panel, "Shadow", {Anchor::Center, {kWidth + 40, kHeight + 40}, {0, -6}},
                    theme::Shadow());
    GameObject* window = ui::CreatePanel(panel, "Window", {Anchor::Center, {kWidth, kHeight}},
                                         theme::Panel(theme::kPanel))
                             ->gameObject();
    ui::CreateLabel(window, "Title", {Anchor::Top, {300, 56}, {0, -22}}, "STORE",
                    {.fontSize = 40, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::ButtonWidget close =
        ui::CreateIconButton(window, "CloseButton", {Anchor::TopRight, {52, 52}, {-18, -20}},
                             theme::Circle(theme::kDanger), theme::Icon("Close"), {28, 28});

    // The balance, in a pill under the title.
    GameObject* balance = ui::CreateRect(window, "Balance", {Anchor::Top, {200, 46}, {0, -88}});
    ui::CreateImage(balance, "Pill", ui::Inset(0), theme::Pill(kIconDisc, 46));
    ui::CreateImage(balance, "Coin", {Anchor::Left, {30, 30}, {14, 0}},
                    theme::Icon("Coin", theme::kGold));
    ui::Text* coins = ui::CreateLabel(balance, "Coins", {Anchor::Left, {140, 40}, {52, 0}}, "0",
                                      {.fontSize = 26,
                                       .alignment = ui::TextAnchor::MiddleLeft,
                                       .color = theme::kGold,
                                       .fontStyle = ui::FontStyle::Bold});

    auto* store = root->AddComponent<Lumo_StoreManager>();
    store->StorePanel.Reset(panel);
    store->Coins.Reset(coins);

    // Running position down the window. The items heading is at 150 and its row at 184; 76 + 20
    // further on comes the packs heading at 280, and the first pack at 314.
    float top = 150;
    Section(window, "ItemsHeader", "ITEMS", top);
    top += 34;
    VirtualItem bullets;
    bullets.Name = "One Hundred Bullets";
    bullets.Description = "A hundred rounds for the next duels.";
    // Taking the id from the manager's own constant keeps the catalogue entry and the manager in
    // step.
    bullets.Identifier = Lumo_StoreManager::kBulletsId;
    bullets.Currency = Quillmark::Shared::CurrencyTypes::Coins;
    bullets.Price = 100;
    bullets.Icon = "UI/Icons/Star";
    // The button must be set before the push_back below, which stores a copy: a later change to
    // `bullets` would not reach the manager.
    bullets.ItemButton.Reset(Row(window, "BulletsRow", top, true, bullets.Name,
                                 std::to_string(bullets.Price), bullets.Icon));
    store->VirtualItems.push_back(bullets);
    top += kRowHeight + 20;

    Section(window, "PacksHeader", "COIN PACKS", top);
    top += 34;
    // One coin pack. `row` names the scene object, `id` is the product id and `price` is just the
    // text first shown in the row. `coins` is the amount given; the number inside `name` is only
    // wording, so the two must be changed together.
    struct Pack {
        const char* row;
        const char* name;
        const char* id;
        const char* price;
        int32_t coins;
    };
    const Pack packs[] = {
        {"Coins500Row", "500 Coins", "com.quillmark.ricochetduel.coins500", "$0.99", 500},
        {"Coins1500Row", "1,500 Coins", "com.quillmark.ricochetduel.coins1500", "$1.99", 1500},
        {"Coins5000Row", "5,000 Coins", "com.quillmark.ricochetduel.coins5000", "$4.99", 5000},
    };
    // The three rows start at 314, 400 and 486, and the last ends at 562. The restore button
    // begins at 700 - 26 - 64 = 610, so a fourth row, from 572 to 648, would run into it; another
    // pack needs a taller window.
    for (const Pack& p : packs) {
        // The second argument is the message for the buyer, such as "500 Coins have been added to
        // your balance."
        CurrencyItem pack(p.name, std::string(p.name) + " have been added to your balance.", p.id);
        pack.Price = p.price;
        pack.AmountToGive = p.coins;
        pack.Icon = "UI/Icons/Coin";
        pack.ItemButton.Reset(Row(window, p.row, top, false, pack.Name, pack.Price, pack.Icon));
        store->CurrencyItems.push_back(pack);
        top += kRowHeight + kRowGap;
    }

    ui::ButtonWidget restore =
        CreateTextButton(window, "RestoreButton", {Anchor::Bottom, {300, 64}, {0, 26}},
                         theme::kSecondary, "RESTORE PURCHASES", 20, {});
    // The panel component is given both buttons by reference; no click handler is attached to them
    // in this function.
    auto* buttons = panel->AddComponent<Lumo_StorePanel>();
    buttons->CloseButton.Reset(close.button);
    buttons->RestoreButton.Reset(restore.button);

    // The purchases the platform store sells for good, and what each one does.
    auto* inApp = root->AddComponent<Lumo_InAppController>();
    // The callback holds the controller as a raw pointer. The item is moved into that same
    // controller's list, so the callback is kept by the object it points to; a copy stored
    // elsewhere could outlive it.
    NonConsumeableItem removeAds(LumoSettings::GetRemoveAdsId());
    removeAds.NonConsumeableItemPurchaseCallback.Add([inApp] { inApp->AdsRemoved(); },
                                                     static_cast<const Object*>(inApp));
    inApp->NonConsumeableItems.push_back(std::move(removeAds));
    NonConsumeableItem players(LumoSettings::GetUnlockPlayersId());
    players.NonConsumeableItemPurchaseCallback.Add([inApp] { inApp->UnlockAllPlayers(); },
                                                   static_cast<const Object*>(inApp));
    inApp->NonConsumeableItems.push_back(std::move(players));
    // A character the platform store sells on its own unlocks just that character.
    for (const auto& [productId, index] : PlayerProducts()) {
        // `index` is copied into the callback, since the loop's binding is gone by the time a
        // purchase arrives. Each product thus keeps its own character's index.
        NonConsumeableItem one(productId);
        one.NonConsumeableItemPurchaseCallback.Add(
            [inApp, index = index] { inApp->UnlockSpecificPlayer(index); },
            static_cast<const Object*>(inApp));
        inApp->NonConsumeableItems.push_back(std::move(one));
    }

    // Authored closed: it opens when asked, and never stands over the game meanwhile (nor for
    // good when in-app purchases are off and the rows are never built).
    panel->SetActive(false);
    return root;
}

}  // namespace screens
