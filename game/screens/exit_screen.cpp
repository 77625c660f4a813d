/*
 * Builds the quit confirmation as a card over the main menu and connects its two buttons to the
 * menu it is given. The screen holds no state of its own: a press on STAY or QUIT becomes a call
 * on the menu, which does the rest.
 */
#include "game/screens/exit_screen.h"

#include "game/screens/menu_widgets.h"
#include "game/screens/screen_buttons.h"
#include "game/screens/ui_theme.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_MainMenu;
using ui::Anchor;

namespace screens {

GameObject* BuildExitScreen(GameObject* parent, Lumo_MainMenu* menu) {
    GameObject* screen = CreateModalCard(parent, "ExitScreen", {420, 300});
    GameObject* card = screen->transform()->Find("Card")->gameObject();
    // Both handlers keep this Ref and test it at the press, so a press without a live menu does
    // nothing.
    const Ref<Lumo_MainMenu> self(menu);
    ui::CreateLabel(card, "Title", {Anchor::Top, {360, 48}, {0, -34}}, "QUIT THE GAME?",
                    {.fontSize = 32, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(card, "Message", {Anchor::Center, {360, 64}, {0, 20}},
                    "Your progress is saved.\nCome back for the next duel!",
                    {.fontSize = 20, .color = {0.74f, 0.77f, 0.85f, 1.f}});
    // Centred at -95 and 95 and 170 wide, the buttons leave a gap of 20.
    CreateQuietTextButton(card, "StayButton", {Anchor::Bottom, {170, 76}, {-95, 34}},
                          theme::kSecondary, "STAY", 28, [self] {
                              if (self) self->CloseExitScreen();
                          });
    CreateQuietTextButton(card, "QuitButton", {Anchor::Bottom, {170, 76}, {95, 34}}, theme::kDanger,
                          "QUIT", 28, [self] {
                              if (self) self->ExitGame();
                          });
    return screen;
}

}  // namespace screens
