#pragma once
// An animator controller: a state machine of clips driven by bool and trigger parameters. It is
// a shared, read-only asset once built; each Animator keeps its own parameter values and state.
//
// Transitions are instant (no blending). Each frame at most one transition is taken: first the
// any-state transitions, then those of the current state, in the order they were added. A
// transition is taken when all its conditions hold and, if it has an exit time, the state's
// normalized time has reached it. Triggers stay set until a transition that uses them is taken
// (which clears them) or they are reset.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

// If: the bool is true or the trigger is set. IfNot: the bool is false (not for triggers).
enum class AnimatorConditionMode { If, IfNot };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the state holds the object still
    float speed = 1;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
    };
    int from = kAnyState;  // state index; an any-state transition never re-enters its target
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // normalized
};

class AnimatorController {
  public:
    // The `from` name of a transition that applies in every state.
    static constexpr const char* kAnyState = "*";

    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Building. Names must be declared before transitions use them; a mistake is recorded and
    // reported by error() (the loader refuses such a controller).
    AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& name);
    // The first state added is the default unless SetDefaultState says otherwise.
    AnimatorController& AddState(const std::string& name,
                                 std::shared_ptr<const AnimationClip> clip = nullptr,
                                 float speed = 1);
    AnimatorController& SetDefaultState(const std::string& name);
    AnimatorController& AddTransition(const std::string& from, const std::string& to,
                                      const std::vector<AnimatorCondition>& conditions = {},
                                      std::optional<float> exitTime = std::nullopt);

    // Empty when the controller is sound.
    const std::string& error() const { return error_; }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindParameter(const std::string& name) const;
    int FindState(const std::string& name) const;

  private:
    void Fail(const std::string& why);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
    std::string error_;
};

}  // namespace engine
