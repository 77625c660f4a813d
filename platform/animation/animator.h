#pragma once
// The animation component: plays an AnimatorController on its object.
//
// Every animator of an engine is advanced in Phase::Animation (after LateUpdate) by the frame's
// scaled time (or real time, in UnscaledTime mode) × speed × the state's speed. A disabled
// animator, or one on an inactive object, is not advanced: the pose stays where it is and playback
// resumes from the same point when it is enabled again.
//
// Clips add an offset to the object's local placement and the animator replaces last frame's
// offset with this frame's, so movement from elsewhere (an agent, a script) is kept. The offset
// belongs to the state playing: a state without a clip puts the object back where it would be.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"

namespace engine {

class AnimatorSystem;

// Implemented by components that want the animation events of the animator on their object.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function) = 0;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // grows past 1 as a looping state repeats
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
  public:
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Starts over in the default state with every parameter at its default. A controller that
    // failed to build is refused with an error.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown names and mismatched kinds are logged and ignored (GetBool gives false).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps to a state at once, without a transition.
    void Play(const std::string& stateName, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    friend class AnimatorSystem;
    struct Fired {
        const AnimationEvent* event;
    };

    void Advance(float dt);
    void Enter(int state, float time);
    bool TakeTransition();
    void CollectEvents(float from, float to, bool includeStart, std::vector<Fired>& out) const;
    void ApplyPose();
    void Dispatch(const std::vector<Fired>& fired);
    int Parameter(const std::string& name, AnimatorParameterType type, const char* action) const;
    const AnimatorState* CurrentState() const;
    float ClipLength() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    int state_ = -1;
    float stateTime_ = 0;
    bool freshState_ = true;  // nothing played in this state yet: an event at 0 is still due
    AnimationPose applied_;
};

}  // namespace engine
