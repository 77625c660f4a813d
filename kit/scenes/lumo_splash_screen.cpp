/*
 * Opens the game: sets the logo and frame rate, starts initialisation and moves on after a timed
 * wait. Control passes from Start through the session's OnGameInitialized event to SplashRoutine,
 * so the wait counts from the end of initialisation.
 */
#include "kit/scenes/lumo_splash_screen.h"

#include <memory>

#include "kit/scenes/fade_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/enums.h"
#include "kit/shared/lumo_game_session.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Quillmark::Lumora::Generic {

void Lumo_SplashScreen::Start() {
    if (engine::ui::RawImage* logo = BrandLogo.Get()) {
        auto asset = Settings::LumoSettings::GetBrandLogo();
        // The widget shares the packaged image with the resource cache.
        logo->texture =
            asset ? std::shared_ptr<const engine::Image>(asset, &asset->image) : nullptr;
    }
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    auto& session = Lumo_GameSession::Instance();
    // Subscribed before InitializeGame is called, so an initialisation that completes inside that
    // call is not missed.
    engine::SubscribeOnce(session.OnGameInitialized, this, [this] { OnGameInitialized(); });
    session.InitializeGame();
    // The check guards the Instance dereference below; without a sound controller the splash is
    // silent.
    if (session.IsSFXControllerAvailable())
        Lumo_SFXController::Instance->PlaySingleSFX(Shared::SoundType::GameSplash);
}

void Lumo_SplashScreen::OnGameInitialized() {
    StartCoroutine(SplashRoutine());
}

engine::Routine Lumo_SplashScreen::SplashRoutine() {
    // With the default of 3, an initialisation that takes 2 seconds makes the splash last about 5.
    co_await engine::WaitForSeconds{WaitTime};
    const std::string next = Shared::ToString(Shared::Scenes::GamePlay);
    // Always through the fader, whatever FadeTransition says; without one, at once.
    if (FadeSystem* fader = FadeSystem::Instance.Get())
        fader->LoadScene(next);
    else
        engine::Engine::Current().LoadScene(next);
}

}  // namespace Quillmark::Lumora::Generic
