#include "game/screens/pause_dialog.h"

#include "game/screens/gameplay_widgets.h"
#include "game/screens/ui_theme.h"

using namespace engine;
using ui::Anchor;

namespace screens {

PauseDialog BuildPauseDialog(GameObject* canvas) {
    PauseDialog d;
    DialogFrame f =
        BuildDialogFrame(canvas, "PauseDialogue", {400, 360}, 40, theme::kSecondary, "Pause");
    d.root = f.root;
    CreateCardTitle(f.card, "Title", 72, "PAUSED", theme::kInk);
    // Resume plays the button sound itself; the way to the menu is silent on its own.
    d.resume = CreateDialogButton(f.card, "ResumeButton", {Anchor::Top, {290, 92}, {0, -136}},
                                  theme::kPrimary, "RESUME", 36, false, nullptr)
                   .button;
    d.menu = CreateDialogButton(f.card, "PauseMenuButton", {Anchor::Top, {290, 76}, {0, -246}},
                                theme::kSecondary, "MAIN MENU", 28, true, nullptr)
                 .button;
    return d;
}

}  // namespace screens
