/*
 * Decides which of three screen objects is active, both when the scene opens and on later moves.
 * Awake applies the opening state and then publishes the controller as Instance, Start sets the
 * frame counter's mode, and the public moves lead to either ReloadScene or SwapScreens. Both of
 * those restore the default time scale first, then go through the fader if fading is enabled and
 * one exists, or act at once.
 */
#include "kit/scenes/lumo_interface_controller.h"

#include "kit/scenes/fade_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/lumo_game_session.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/frame_rate_counter.h"

namespace Quillmark::Lumora::Generic {

using Settings::LumoSettings;
using Shared::Scenes;

namespace {

void Activate(const engine::Ref<engine::GameObject>& screen, bool active) {
    if (engine::GameObject* o = screen.Get()) o->SetActive(active);
}

}  // namespace

void Lumo_InterfaceController::Awake() {
    // A copy built while another is live leaves the screens alone.
    if (Instance && Instance.Get() != this) return;
    InitialActivation();
    Instance = this;
}

void Lumo_InterfaceController::InitialActivation() {
    if (DontOverrideActivation) return;
    auto& session = Lumo_GameSession::Instance();
    const bool straightToGame = session.ReloadGame;
    // Hidden first, so that no screen starts up on its way to being hidden.
    Activate(PlayerSelection, false);
    // PlayerSelection starts hidden on both paths, and the flag settles the other two: ReloadGame
    // true hides MainMenu and shows GamePlay, false does the reverse.
    Activate(straightToGame ? MainMenu : GamePlay, false);
    Activate(straightToGame ? GamePlay : MainMenu, true);
    // Used up here, so the next load of the scene opens on the main menu unless the flag is set
    // again.
    session.ReloadGame = false;
}

void Lumo_InterfaceController::Start() {
    auto* counter = engine::FindObjectOfType<engine::FrameRateCounter>(true);
    if (!counter) return;
    counter->SetMode(LumoSettings::GetProjectStage() == Shared::Stage::PRODUCTION
                         ? engine::FrameRateCounter::Mode::Off
                         : engine::FrameRateCounter::Mode::Normal);
}

void Lumo_InterfaceController::StartMainMenu(Scenes scene) {
    if (scene == Scenes::GamePlay)
        SwapScreens(GamePlay.Get(), MainMenu.Get());
    else if (scene == Scenes::PlayerSelection)
        SwapScreens(PlayerSelection.Get(), MainMenu.Get());
}

void Lumo_InterfaceController::StartPlayerSelection() {
    SwapScreens(MainMenu.Get(), PlayerSelection.Get());
}

void Lumo_InterfaceController::StartGamePlay() {
    SwapScreens(MainMenu.Get(), GamePlay.Get());
}

void Lumo_InterfaceController::ReloadMainMenu(bool reload) {
    if (reload)
        ReloadScene();
    else
        SwapScreens(GamePlay.Get(), MainMenu.Get());
}

void Lumo_InterfaceController::ReloadGamePlay(bool reload) {
    if (reload)
        ReloadScene();
    else
        SwapScreens(GamePlay.Get(), GamePlay.Get());
}

void Lumo_InterfaceController::ReloadScene() {
    engine::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    const std::string scene = engine::Engine::Current().GetActiveScene().name;
    FadeSystem* fader = FadeSystem::Instance.Get();
    if (LumoSettings::EnableFadeTransition() && fader)
        fader->LoadScene(scene);
    else
        engine::Engine::Current().LoadScene(scene);
}

void Lumo_InterfaceController::SwapScreens(engine::GameObject* hide, engine::GameObject* show) {
    engine::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    FadeSystem* fader = FadeSystem::Instance.Get();
    if (LumoSettings::EnableFadeTransition() && fader) {
        // The fader takes over both objects, so their activation must not be changed here as well.
        fader->LoadScene(hide, show);
        return;
    }
    // Hiding comes first because ReloadGamePlay passes the same object twice: off then on restarts
    // it, while the other order would leave it hidden. A null side is skipped.
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
}

}  // namespace Quillmark::Lumora::Generic
