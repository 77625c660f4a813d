/*
 * Lays out a fixed screen on its own canvas: a backdrop, a title, a card with a lock and a note,
 * and two buttons that both lead back to the main menu. No component is added here and nothing is
 * stored, so the buttons reach the interface controller through its global instance. Parts are
 * created back to front, as a later one is drawn over an earlier one.
 */
#include "game/screens/player_selection_placeholder.h"

#include "game/screens/screen_buttons.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "kit/shared/enums.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using ui::Anchor;

namespace screens {
namespace {

void BackToMenu() {
    // Looked up on each click; without a live controller the click changes nothing.
    if (Lumo_InterfaceController* ui = Lumo_InterfaceController::Instance.Get())
        ui->StartMainMenu(Quillmark::Shared::Scenes::PlayerSelection);
}

}  // namespace

GameObject* BuildPlayerSelectionPlaceholder() {
    GameObject* screen = CreateScreenCanvas("PlayerSelection", ui::SortingOrder::kScreens);
    ui::CreatePanel(screen, "Backdrop", ui::Inset(0), {.color = theme::kBackdrop});
    CreateRoundIconButton(screen, "CloseButton", {Anchor::TopLeft, {72, 72}, {20, -20}},
                          theme::kPanel, "ArrowLeft", BackToMenu);
    ui::CreateLabel(screen, "Title", {Anchor::Top, {400, 72}, {0, -20}}, "PLAYERS",
                    {.fontSize = 40, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});

    // The shadow is 28 units larger than the card and sits 6 lower, so it shows 14 at each side, 8
    // above and 20 below.
    ui::CreateImage(screen, "CardShadow", {Anchor::Center, {448, 448}, {0, 34}}, theme::Shadow());
    ui::Image* card = ui::CreateImage(screen, "Card", {Anchor::Center, {420, 420}, {0, 40}},
                                      theme::Panel(theme::kPanel));
    ui::CreateImage(card->gameObject(), "Badge", {Anchor::Center, {132, 132}, {0, 60}},
                    theme::Circle({1, 1, 1, 0.08f}));
    ui::CreateImage(card->gameObject(), "Lock", {Anchor::Center, {72, 72}, {0, 60}},
                    theme::Icon("Lock", theme::kGold));
    ui::CreateLabel(card->gameObject(), "Note", {Anchor::Center, {360, 80}, {0, -70}},
                    "Choosing your shooter\ncomes in a later update.",
                    {.fontSize = 22, .color = theme::kInk});

    CreateTextButton(screen, "BackButton", {Anchor::Bottom, {300, 84}, {0, 128}}, theme::kSecondary,
                     "BACK", 30, BackToMenu);
    return screen;
}

}  // namespace screens
