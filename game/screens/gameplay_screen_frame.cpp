#include "game/screens/gameplay_screen_frame.h"

#include "game/screens/screen_buttons.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using ui::Anchor;

namespace screens {

GameObject* BuildGamePlayScreenFrame(GameObject* gamePlayScreen) {
    // Above the HUD, whose touch area takes every press that nothing else catches.
    GameObject* frame =
        CreateScreenCanvas("GamePlayFrame", ui::SortingOrder::kScreens + 1, gamePlayScreen);
    // Scaled as the HUD is, so the two stay clear of each other in either orientation.
    frame->GetComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;
    CreateRoundIconButton(frame, "HomeButton", {Anchor::TopLeft, {68, 68}, {16, -60}},
                          {0.f, 0.f, 0.f, 0.45f}, "Home", [] {
                              // A fresh scene: the level in progress is left behind.
                              if (auto* ui = Lumo_InterfaceController::Instance.Get())
                                  ui->ReloadMainMenu(true);
                          });
    return frame;
}

}  // namespace screens
