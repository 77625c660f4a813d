/*
 * Turns the animation's end-of-fade event into the live fader's OnSceneLoaded, which runs the
 * waiting screen change.
 */
#include "kit/scenes/fade_events.h"

#include "kit/scenes/fade_system.h"

namespace Quillmark::Lumora::Generic {

void FadeEvents::OnFadeCompleted() {
    // Without a fader or a subscriber, nothing happens.
    FadeSystem* fader = FadeSystem::Instance.Get();
    if (fader && !fader->OnSceneLoaded.Empty()) fader->OnSceneLoaded.Invoke();
}

void FadeEvents::OnAnimationEvent(const std::string& function) {
    if (function == kFadeCompleted) OnFadeCompleted();
}

}  // namespace Quillmark::Lumora::Generic
