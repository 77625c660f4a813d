#pragma once
// The fader template's end of the fade-out: its animation calls OnFadeCompleted (as the animation
// event of that name), which tells the live fader that the screen is covered.
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace Quillmark::Lumora::Generic {

class FadeEvents : public engine::Behaviour, public engine::AnimationEventReceiver {
  public:
    static constexpr const char* kFadeCompleted = "OnFadeCompleted";

    void OnFadeCompleted();
    void OnAnimationEvent(const std::string& function) override;
};

}  // namespace Quillmark::Lumora::Generic
