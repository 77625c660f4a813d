#pragma once
// The gameplay screen's result dialogs. The win dialog: "LEVEL COMPLETE" or, for a sub-level,
// "STAGE CLEARED", the level's sub-levels as pips, the home and next buttons. The loss dialog:
// "LEVEL FAILED", the home and retry buttons, and below its card the revive offer (a rewarded
// video, with a ring that counts the offer down) with its "No thanks". One reward pill, drawn
// over whichever card shows, tells the coins the level paid.
#include "kit/gameplay/lumo_gameplay.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace screens {

struct ResultDialogs {
    engine::GameObject* winDialog = nullptr;
    engine::GameObject* levelTitle = nullptr;     // the whole level is done
    engine::GameObject* subLevelTitle = nullptr;  // one sub-level is done
    engine::ui::Button* winMenu = nullptr;
    engine::ui::Button* winNext = nullptr;

    engine::GameObject* looseDialog = nullptr;
    engine::ui::Button* looseMenu = nullptr;
    engine::ui::Button* retry = nullptr;
    engine::ui::Button* revive = nullptr;  // the offer; hiding it hides its "No thanks" too
    engine::ui::Image* reviveFill = nullptr;
    engine::ui::Button* noThanks = nullptr;

    engine::GameObject* rewardPanel = nullptr;
    engine::ui::Text* rewardText = nullptr;
};

// Builds both dialogs on `canvas`; the pips follow `flow`'s sub-level count. The caller binds the
// buttons.
ResultDialogs BuildResultDialogs(engine::GameObject* canvas,
                                 Quillmark::Lumora::GamePlay::Lumo_GamePlay* flow);

}  // namespace screens
