#pragma once
// The persistent fader: covers the screen, loads a scene or swaps two screens while covered, and
// uncovers it again. It lives on the "FadeSystem" object that the game manager creates; a second
// copy destroys itself at once.
//
// The look and timing come from the fader template of the game's orientation, instantiated under
// this object: its animator takes the triggers "FadeOut" and "FadeIn", and the end of its
// fade-out calls FadeEvents::OnFadeCompleted, which raises OnSceneLoaded here.
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::Generic {

class FadeSystem : public engine::Behaviour {
  public:
    static constexpr const char* kLandscapeTemplate = "Quillmark/FadeSystem/Fader (Landscape)";
    static constexpr const char* kPortraitTemplate = "Quillmark/FadeSystem/Fader (Portrait)";
    static constexpr const char* kFadeOut = "FadeOut";
    static constexpr const char* kFadeIn = "FadeIn";
    // A fade-out that has not reported its end after this much real time is taken as ended, so
    // a broken template can never leave the screen covered.
    static constexpr float kCompletionTimeout = 5.f;

    static inline engine::Ref<FadeSystem> Instance;

    engine::Ref<engine::Animator> fadeAnim;
    std::string SceneName;
    engine::Ref<engine::GameObject> hideObj;
    engine::Ref<engine::GameObject> showObj;
    engine::Event<> OnSceneLoaded;

    void Awake() override;
    void Update() override;

    // Covers the screen and loads `sceneName` while covered; an empty name only covers and
    // uncovers.
    void LoadScene(const std::string& sceneName);
    // Covers the screen and swaps the two screens while covered (either may be empty).
    void LoadScene(engine::GameObject* ObjectToHide, engine::GameObject* ObjectToShow);

    // A request is waiting for the end of its fade-out.
    bool IsCovering() const { return pending_; }

  private:
    // The key of this fader's completion steps in OnSceneLoaded.
    const engine::Object* Self() const { return this; }
    void Request();
    void CompleteFade();

    bool pending_ = false;
    float requestedAt_ = 0;  // real time of the request that is waiting
};

}  // namespace Quillmark::Lumora::Generic
