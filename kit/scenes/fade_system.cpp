#include "kit/scenes/fade_system.h"

#include "kit/shared/shared_utils.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

namespace Quillmark::Lumora::Generic {

using Shared::Orientation;
using Shared::SharedUtils;

void FadeSystem::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    const char* path = nullptr;
    switch (static_cast<Orientation>(SharedUtils::GameOrientation)) {
        case Orientation::Landscape:
            path = kLandscapeTemplate;
            break;
        case Orientation::Portrait:
            path = kPortraitTemplate;
            break;
    }
    if (path) {
        if (engine::TemplateRef fader = engine::Resources::LoadTemplate(path))
            engine::Instantiate(fader, transform());
        else
            engine::Log::Warning(std::string("The fader template '") + path +
                                 "' is missing: screens and scenes change without a fade.");
    }
    fadeAnim.Reset(gameObject()->GetComponentInChildren<engine::Animator>(true));
    engine::DontDestroyOnLoad(gameObject());
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    // A request replaces whatever an earlier one still waiting asked for.
    SceneName = sceneName;
    hideObj.Reset();
    showObj.Reset();
    Request();
}

void FadeSystem::LoadScene(engine::GameObject* ObjectToHide, engine::GameObject* ObjectToShow) {
    SceneName.clear();
    hideObj.Reset(ObjectToHide);
    showObj.Reset(ObjectToShow);
    Request();
}

void FadeSystem::Request() {
    OnSceneLoaded.Add([this] { CompleteFade(); }, Self());
    if (!fadeAnim) {
        // Nothing can cover the screen, so nothing will report it covered: change at once.
        OnSceneLoaded.Invoke();
        return;
    }
    fadeAnim->SetTrigger(kFadeOut);
    pending_ = true;
    requestedAt_ = engine::Time::unscaledTime();
}

void FadeSystem::Update() {
    if (!pending_ || engine::Time::unscaledTime() - requestedAt_ < kCompletionTimeout) return;
    engine::Log::Warning("The fade-out did not report its end; the screen changes now.");
    OnSceneLoaded.Invoke();
}

void FadeSystem::CompleteFade() {
    if (engine::GameObject* hide = hideObj.Get()) hide->SetActive(false);
    if (engine::GameObject* show = showObj.Get()) show->SetActive(true);
    if (!SceneName.empty()) engine::Engine::Current().LoadScene(SceneName);
    OnSceneLoaded.Remove(Self());
    pending_ = OnSceneLoaded.Contains(Self());
    SceneName.clear();
    // Performed once: a second subscription left by an overwritten request finds nothing to do.
    hideObj.Reset();
    showObj.Reset();
    if (engine::Animator* anim = fadeAnim.Get()) {
        // Every request that was waiting has just been served; none may start another cover.
        anim->ResetTrigger(kFadeOut);
        anim->SetTrigger(kFadeIn);
    }
}

}  // namespace Quillmark::Lumora::Generic
