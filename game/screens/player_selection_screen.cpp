/*
 * Defines the roster of three characters and builds the screen that browses, unlocks and chooses
 * among them. The builder creates the widgets, stores them in the fields of one
 * Lumo_PlayerSelection and routes the clicks for browsing, choosing, buying all and leaving to
 * that component's methods. The badge of the character in play is driven separately, by a small
 * behaviour that compares the component with the game session. The same roster also yields the
 * store product list, which keeps product ids and character indices in step with what the screen
 * shows.
 */
#include "game/screens/player_selection_screen.h"

#include <functional>
#include <glm/vec3.hpp>

#include "game/arena_config.h"
#include "game/screens/player_portrait.h"
#include "game/screens/screen_buttons.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/players/lumo_player_selection.h"
#include "kit/shared/lumo_game_session.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_rect.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_GameSession;
using Quillmark::Lumora::Generic::Lumo_PlayerSelection;
using Quillmark::Lumora::Generic::PlayerAttributes;
using Quillmark::Shared::ItemPurchaseTypes;
using ui::Anchor;

namespace screens {
namespace {

constexpr ui::Color kBuyAll{0.55f, 0.40f, 0.90f, 1.f};

// Shows "IN PLAY" under the portrait of the character the next level is played with.
class ChosenBadge : public Behaviour {
  public:
    Ref<Lumo_PlayerSelection> selection;
    Ref<GameObject> badge;

    // Polled rather than pushed, so a new choice, an unlock or a step to another character needs
    // no call to this class. Being unlocked counts too: if the session's player is 1 and a locked
    // character 1 is on display, the badge stays hidden.
    void LateUpdate() override {
        const Lumo_PlayerSelection* s = selection.Get();
        GameObject* b = badge.Get();
        if (!s || !b) return;
        const bool chosen =
            Lumo_GameSession::Instance().CurrentPlayer == s->currentPlayer && s->IsPlayerUnlocked();
        if (b->activeSelf() != chosen) b->SetActive(chosen);
    }
};

std::function<void()> Call(Lumo_PlayerSelection* s, void (Lumo_PlayerSelection::*operation)()) {
    // Captures a Ref instead of the raw pointer and tests it at click time, so a click that finds
    // the Ref empty does nothing.
    return [s = Ref<Lumo_PlayerSelection>(s), operation] {
        if (s) (s.Get()->*operation)();
    };
}

// A round button with an icon that leaves the click sound to the screen's operations.
ui::Button* RoundIcon(GameObject* parent, const std::string& name, const ui::Layout& layout,
                      ui::Color color, const std::string& icon, std::function<void()> onClick) {
    // The icon is half the button's width, 34 for the 68 wide home button; the height is not
    // looked at, so pass square layouts.
    const float side = layout.size.x * 0.5f;
    ui::ButtonWidget w = ui::CreateIconButton(parent, name, layout, theme::Circle(color),
                                              theme::Icon(icon), {side, side});
    w.button->onClick.AddListener(std::move(onClick), w.button);
    return w.button;
}

// A price button: an icon on the left of its face, the price beside it.
ui::ButtonWidget PriceButton(GameObject* parent, const std::string& name, const ui::Layout& layout,
                             ui::Color color, const std::string& icon, ui::Color iconColor) {
    // Text and click action are left empty here; the caller hands the returned button and label on
    // to the selection component.
    ui::ButtonWidget w = CreateQuietTextButton(parent, name, layout, color, "", 30, {});
    // The 3 units up match the label's bottom inset of 6: on an 84 high button the face spans 6 to
    // 84, whose centre is 3 above the button's own.
    ui::CreateImage(w.button->gameObject(), "Icon", {Anchor::Left, {40, 40}, {22, 3}},
                    theme::Icon(icon, iconColor));
    w.label->gameObject()->GetComponent<ui::UIRect>()->Place(ui::Inset({56, 6, 10, 0}));
    return w;
}

glm::vec3 LookColour(const std::optional<ArenaConfig>& arena, size_t i) {
    static const glm::vec3 kFallback[] = {
        {0.95f, 0.45f, 0.15f}, {0.25f, 0.65f, 0.95f}, {0.35f, 0.85f, 0.35f}};
    // Both a missing arena and one with too few characters fall through to the built-in colours,
    // which repeat every three: index 4 gets colour 1.
    if (arena && i < arena->Characters.size()) return arena->Characters[i].Colour;
    return kFallback[i % 3];
}

}  // namespace

std::vector<PlayerAttributes> PlayerRoster() {
    const std::optional<ArenaConfig> arena = ArenaConfig::Load(nullptr);
    // The same fallback rule as in LookColour, name by name: an arena with two characters names
    // the first two and leaves the third as "Viper".
    const auto name = [&arena](size_t i, const char* fallback) {
        return arena && i < arena->Characters.size() ? arena->Characters[i].Name
                                                     : std::string(fallback);
    };
    std::vector<PlayerAttributes> roster(3);
    roster[0].PlayerName = name(0, "Blaze");
    roster[0].PurchaseType = ItemPurchaseTypes::None;

    roster[1].PlayerName = name(1, "Frost");
    roster[1].PurchaseType = ItemPurchaseTypes::LevelBased;
    roster[1].LevelRequired = 3;
    // Built from the name set above, so it must come after it. The 3 in the text is typed
    // separately from LevelRequired; change both together.
    roster[1].PlayerInfo = "Reach level 3 to unlock " + roster[1].PlayerName + ".";

    roster[2].PlayerName = name(2, "Viper");
    roster[2].PurchaseType = ItemPurchaseTypes::VirtualOrCurrencyItem;
    roster[2].VirtualItemPrice = 500;
    roster[2].CurrencyItemPrice = 1.99f;
    // This number, as text, becomes the product id in PlayerProducts. It equals the roster index
    // here, but the two are read separately.
    roster[2].CurrencyItemIndex = 2;
    roster[2].PlayerInfo = "Unlock " + roster[2].PlayerName + " with coins or in the store.";
    return roster;
}

std::vector<std::pair<std::string, int>> PlayerProducts() {
    std::vector<std::pair<std::string, int>> products;
    const std::vector<PlayerAttributes> roster = PlayerRoster();
    // Keeps just the characters with a store price. In this roster that is index 2 alone, giving
    // {"2", 2}; the free and the level-based ones are skipped.
    for (size_t i = 0; i < roster.size(); ++i)
        if (roster[i].PurchaseType == ItemPurchaseTypes::CurrencyItem ||
            roster[i].PurchaseType == ItemPurchaseTypes::VirtualOrCurrencyItem)
            products.emplace_back(std::to_string(roster[i].CurrencyItemIndex), static_cast<int>(i));
    return products;
}

GameObject* BuildPlayerSelectionScreen() {
    // Opened before the first object and held until return, so it spans creating the objects,
    // adding the components and filling their fields.
    Engine::BuildScope scope;
    GameObject* screen = CreateScreenCanvas("PlayerSelection", ui::SortingOrder::kScreens);
    auto* s = screen->AddComponent<Lumo_PlayerSelection>();
    s->EnablePlayerInfo = true;
    ui::CreatePanel(screen, "Backdrop", ui::Inset(0), {.color = theme::kBackdrop});

    // The top bar: home, the title, the balance.
    RoundIcon(screen, "CloseButton", {Anchor::TopLeft, {68, 68}, {20, -20}}, theme::kPanel, "Home",
              Call(s, &Lumo_PlayerSelection::BackButton));
    ui::CreateLabel(screen, "Title", {Anchor::Top, {240, 68}, {-20, -20}}, "PLAYERS",
                    {.fontSize = 36, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::Image* wallet = ui::CreateImage(screen, "Wallet", {Anchor::TopRight, {124, 52}, {-20, -28}},
                                        theme::Pill(theme::kPanel, 52));
    ui::CreateImage(wallet->gameObject(), "Coin", {Anchor::Left, {36, 36}, {10, 0}},
                    theme::Icon("Coin", theme::kGold));
    s->CoinsAmount =
        ui::CreateLabel(wallet->gameObject(), "CoinsAmount", ui::Inset({50, 0, 14, 0}), "0",
                        {.fontSize = 24,
                         .alignment = ui::TextAnchor::MiddleRight,
                         .color = theme::kGold,
                         .fontStyle = ui::FontStyle::Bold});

    // The preview card with the portraits, the lock over a locked one, and the badge of the one
    // in play.
    ui::CreateImage(screen, "CardShadow", {Anchor::Center, {428, 388}, {0, 144}}, theme::Shadow());
    ui::Image* card = ui::CreateImage(screen, "Card", {Anchor::Center, {400, 360}, {0, 150}},
                                      theme::Panel(theme::kPanel));
    GameObject* stage = ui::CreateRect(card->gameObject(), "Stage", ui::Inset(10));
    const std::optional<ArenaConfig> arena = ArenaConfig::Load(nullptr);
    // Portraits are made in roster order, so index i picks the name, the colour and the portrait
    // alike. They fill the same stage and overlap; this function does not choose which one shows.
    s->Players = PlayerRoster();
    for (size_t i = 0; i < s->Players.size(); ++i)
        s->Players[i].PlayerObject.Reset(
            BuildPlayerPortrait(stage, static_cast<int>(i), LookColour(arena, i)));

    // One full-screen parent for the lock parts and the unlock text, so that switching this single
    // object shows or hides them together. It comes after the card so that the shade, which has
    // the card's exact rectangle, lies over the portraits.
    GameObject* info = ui::CreateRect(screen, "PlayerInfo", ui::Inset(0));
    s->PlayerInfoObject.Reset(info);
    ui::CreateImage(info, "LockShade", {Anchor::Center, {400, 360}, {0, 150}},
                    theme::Panel({0.03f, 0.04f, 0.07f, 0.45f}));
    ui::Image* lock = ui::CreateImage(info, "LockBadge", {Anchor::Center, {84, 84}, {152, 282}},
                                      theme::Circle(theme::kGold));
    ui::CreateImage(lock->gameObject(), "Lock", {Anchor::Center, {46, 46}, {0, 2}},
                    theme::Icon("Lock", theme::kBackdrop));
    ui::Image* tag = ui::CreateImage(info, "LockedTag", {Anchor::Center, {132, 40}, {-124, 298}},
                                     theme::Pill(theme::kBackdrop, 40));
    ui::CreateLabel(tag->gameObject(), "Locked", ui::Inset(0), "LOCKED",
                    {.fontSize = 22, .color = theme::kGold, .fontStyle = ui::FontStyle::Bold});
    s->PlayerInfoText =
        ui::CreateLabel(info, "PlayerInfoText", {Anchor::Center, {500, 40}, {0, -110}}, "",
                        {.fontSize = 22, .color = theme::kGold});

    GameObject* chosen =
        ui::CreateImage(card->gameObject(), "InPlay", {Anchor::Top, {150, 40}, {0, -14}},
                        theme::Pill(theme::kPrimary, 40))
            ->gameObject();
    ui::CreateLabel(chosen, "Label", ui::Inset(0), "IN PLAY",
                    {.fontSize = 20, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    // The behaviour sits on the screen, not on the badge, so hiding the badge does not deactivate
    // the object that has to show it again.
    auto* badge = screen->AddComponent<ChosenBadge>();
    badge->selection.Reset(s);
    badge->badge.Reset(chosen);

    // Browsing.
    s->PreviousPlayer =
        RoundIcon(screen, "PreviousButton", {Anchor::Center, {72, 72}, {-226, 150}},
                  theme::kSecondary, "ArrowLeft", Call(s, &Lumo_PlayerSelection::SelectPrevious));
    s->NextPlayer =
        RoundIcon(screen, "NextButton", {Anchor::Center, {72, 72}, {226, 150}}, theme::kSecondary,
                  "ArrowRight", Call(s, &Lumo_PlayerSelection::SelectNext));
    s->PlayerName =
        ui::CreateLabel(screen, "PlayerName", {Anchor::Center, {460, 56}, {0, -66}}, "",
                        {.fontSize = 44, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});

    // Unlocking or choosing: the purchase buttons show for a locked character, the choose
    // button for an unlocked one, in the same row.
    ui::ButtonWidget coins =
        PriceButton(screen, "CoinButton", {Anchor::Center, {220, 84}, {-120, -185}}, theme::kGold,
                    "Coin", theme::kBackdrop);
    coins.label->color = theme::kBackdrop;
    s->PurchaseButton_Virtual = coins.button;
    s->PurchaseAmount_Virtual = coins.label;
    ui::ButtonWidget store =
        PriceButton(screen, "StoreButton", {Anchor::Center, {220, 84}, {120, -185}},
                    theme::kSecondary, "Star", theme::kInk);
    s->PurchaseButton_Currency = store.button;
    s->PurchaseAmount_Currency = store.label;
    // 300 wide at the centre, it covers -150 to 150 and so overlaps both price buttons, which
    // cover -230 to -10 and 10 to 230: the choice and the prices must not be visible at once.
    s->ChoosePlayer.Reset(CreateQuietTextButton(screen, "ChooseButton",
                                                {Anchor::Center, {300, 84}, {0, -185}},
                                                theme::kPrimary, "SELECT", 38,
                                                Call(s, &Lumo_PlayerSelection::SelectPlayer))
                              .button->gameObject());

    s->purchasesAllBtn.Reset(
        CreateQuietTextButton(screen, "BuyAllButton", {Anchor::Bottom, {340, 66}, {0, 180}},
                              kBuyAll, "UNLOCK ALL PLAYERS", 24,
                              Call(s, &Lumo_PlayerSelection::PurchasedAllPlayers))
            .button->gameObject());
    CreateQuietTextButton(screen, "BackButton", {Anchor::Bottom, {260, 74}, {0, 92}},
                          theme::kSecondary, "BACK", 30,
                          Call(s, &Lumo_PlayerSelection::BackButton));
    return screen;
}

}  // namespace screens
