#pragma once
// The main menu's optional buttons: the ones the menu shows or hides by the kit's settings and
// the store platform. Any of them may be left empty.
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::Generic {

struct MainMenu_UI {
    engine::Ref<engine::GameObject> ExitScreen;
    engine::Ref<engine::GameObject> RateUs;
    engine::Ref<engine::GameObject> MoreGames;
    engine::Ref<engine::GameObject> Reset;
    engine::Ref<engine::GameObject> RemoveAds;
    engine::Ref<engine::GameObject> RestorePurchases;
    engine::Ref<engine::GameObject> GameStore;
    engine::Ref<engine::GameObject> Facebook;
    engine::Ref<engine::GameObject> Youtube;
    engine::Ref<engine::GameObject> Instagram;
};

}  // namespace Quillmark::Lumora::Generic
