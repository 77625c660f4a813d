#include "game/scenes.h"

#include "game/arena_config.h"
#include "game/arena_scene.h"
#include "game/screens/consent_dialogue_templates.h"
#include "game/screens/fader_templates.h"
#include "game/screens/interface_frame.h"
#include "game/screens/loading_screen.h"
#include "game/screens/splash_screen.h"
#include "game/screens/store_panel.h"
#include "game/sound_controller_object.h"
#include "kit/notifications/lumo_notification_manager.h"
#include "mediation/al_analytics.h"
#include "kit/shared/enums.h"
#include "kit/startup/lumo_initializer.h"
#include "platform/core/engine.h"

using Quillmark::Shared::Scenes;
using Quillmark::Shared::ToString;

namespace {

// The daily reminder that invites the player back.
void BuildNotificationManager() {
    auto* manager = engine::GameObject::Create("NotificationManager")
                        ->AddComponent<Quillmark::Lumora::Generic::Lumo_NotificationManager>();
    manager->TimeValue = 24;
    manager->Messages = {
        "Your team is waiting. One more duel?",
        "The arena is ready. Can you clear it in one shot?",
        "Bounce back in: a new level is waiting for you.",
        "The enemy leader is getting bold. Show them who aims best!",
    };
}

void BuildSplash() {
    // The initializer comes first so that its start publishes the settings (and the log switch)
    // before the splash screen initialises the game.
    engine::GameObject::Create("Initializer")
        ->AddComponent<Quillmark::Lumora::Generic::Lumo_Initializer>();
    // The run's one sound controller; it makes itself persistent, so the splash scene carries it.
    BuildSoundController();
    // Persistent too, so the one launch sequence runs once per run.
    BuildNotificationManager();
    // The store and the platform store's purchases, persistent, so a purchase left unfinished
    // by an earlier run is delivered while the splash shows.
    screens::BuildStore();
    screens::BuildSplashScreen();
}

}  // namespace

bool RegisterScenes(std::string* error) {
    RegisterConsentDialogueTemplates();
    Quillmark::Adloom::AL_Analytics::RegisterTemplate();
    auto arena = ArenaConfig::Load(error);
    if (!arena) return false;
    screens::RegisterFaderTemplates();
    engine::Engine::RegisterScene(ToString(Scenes::SplashScreen), BuildSplash);
    engine::Engine::RegisterScene(ToString(Scenes::LoadingScreen),
                                  [] { screens::BuildLoadingScreen(); });
    auto buildArena = RegisterArena(*arena);
    engine::Engine::RegisterScene(ToString(Scenes::GamePlay),
                                  [buildArena] { screens::BuildInterfaceFrame(buildArena); });
    return true;
}
