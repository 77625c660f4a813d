/*
 * Runs a background scene load behind a progress display and holds the new scene back until the
 * display has caught up. Start prepares the widgets and launches LoadRoutine, which sets Async
 * after DelayTime; until then Update has nothing to do. Update moves the fill and, once bar and
 * load are both ready, starts ActivationRoutine, which lets the scene in.
 */
#include "kit/scenes/lumo_loading_screen.h"

#include <algorithm>
#include <string>

#include "kit/scenes/fade_system.h"
#include "kit/shared/enums.h"
#include "kit/shared/lumo_game_session.h"
#include "kit/shared/shared_utils.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/ads_manager.h"
#include "platform/core/time.h"

namespace Quillmark::Lumora::Generic {

using Adloom::AdsManager;
using Shared::Scenes;

namespace {

float Lerp(float from, float to, float t) {
    // The clamp stops a long frame from overshooting: a dt of 0.3 times 5 gives 1.5, which counts
    // as 1 and lands exactly on the target.
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

void Show(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

}  // namespace

void Lumo_LoadingScreen::Start() {
    AdsManager::ShowAds(Shared::PlacementNames::LoadingScreen);
    AdsManager::ShowCrosspromoNativeAd();
    Show(LoadingBar, false);
    Show(LoadingIcon, false);
    if (engine::ui::Image* fill = LoadingBarFill.Get()) fill->SetFillAmount(0);
    Show(LoadingType == LoadingTypes::Icon ? LoadingIcon : LoadingBar, true);
    StartCoroutine(LoadRoutine());
}

engine::Routine Lumo_LoadingScreen::LoadRoutine() {
    co_await engine::WaitForSeconds{DelayTime};
    std::string next = Shared::ToString(Lumo_GameSession::Instance().NextSceneToLoad);
    const std::string fallback = Shared::ToString(Scenes::GamePlay);
    if (!engine::Engine::HasScene(next) && engine::Engine::HasScene(fallback)) {
        // A loading screen that can never finish would hold the player for good.
        Shared::SharedUtils::ShowWarning_Lumo("There is no scene named " + next +
                                              " to load; loading " + fallback + " instead.");
        next = fallback;
    }
    Async = engine::Engine::Current().LoadSceneAsync(next);
    // Without this hold the engine would switch scenes as soon as the load finished, before the
    // bar filled.
    if (Async) Async->allowSceneActivation = false;
}

void Lumo_LoadingScreen::Update() {
    if (!Async || Async->isDone) return;
    engine::ui::Image* fill = LoadingBarFill.Get();
    // With no fill image the bar counts as full, so both easing steps are skipped and the load's
    // progress alone decides.
    float amount = fill ? fill->fillAmount() : 1.f;
    const float dt = engine::Time::deltaTime();
    if (amount < kBarFollowsLoadUntil) {
        amount = Lerp(amount, Async->progress, dt);
        if (fill) fill->SetFillAmount(amount);
        return;
    }
    if (amount < 1.f) {
        // Each step covers a share of what is left, so 1 is approached but hardly reached, hence
        // the 0.98 test below. At dt 0.02 the share is 0.1, and 0.8 becomes 0.82.
        amount = Lerp(amount, 1.f, dt * 5);
        if (fill) fill->SetFillAmount(amount);
    }
    if (amount >= kBarFullEnough && Async->progress >= kLoadReady && !LevelLoadComplete) {
        // Update keeps running during the activation wait; this latch stops a second
        // ActivationRoutine.
        LevelLoadComplete = true;
        StartCoroutine(ActivationRoutine());
    }
}

engine::Routine Lumo_LoadingScreen::ActivationRoutine() {
    auto& session = Lumo_GameSession::Instance();
    if (session.NextSceneToLoad == Scenes::GamePlay && session.IsSFXControllerAvailable())
        Lumo_SFXController::Instance->CrossFadeMusicLoop(Shared::SoundType::GamePlayMusic);
    AdsManager::HideCrosspromoNativeAd();
    AdsManager::HideBanner();
    if (FadeSystem* fader = FadeSystem::Instance.Get()) fader->LoadScene(std::string());
    co_await engine::WaitForSeconds{1.f};
    if (Async) Async->allowSceneActivation = true;
    co_await engine::NextFrame{};
}

}  // namespace Quillmark::Lumora::Generic
