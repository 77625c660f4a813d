/*
 * Builds the state machine by appending to flat vectors and turning names into indices as each
 * call arrives, so parameters and states have to be added before the transitions that mention
 * them. A call that finds a mistake records it through Fail, stores nothing and still returns the
 * controller, so a chain of calls runs to its end and error() is checked once afterwards. Nothing
 * is removed or reordered, which keeps the stored indices valid.
 */
#include "platform/animation/animator_controller.h"

namespace engine {

void AnimatorController::Fail(const std::string& why) {
    if (error_.empty()) error_ = why;  // the first mistake explains the rest
}

AnimatorController& AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    if (FindParameter(name) >= 0)
        Fail("parameter '" + name + "' is declared twice");
    else
        parameters_.push_back({name, AnimatorParameterType::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
    if (FindParameter(name) >= 0)
        Fail("parameter '" + name + "' is declared twice");
    else
        parameters_.push_back({name, AnimatorParameterType::Trigger, false});
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    if (name.empty() || name == kAnyState) {
        Fail("a state needs a name other than '" + std::string(kAnyState) + "'");
    } else if (FindState(name) >= 0) {
        Fail("state '" + name + "' is declared twice");
    } else {
        states_.push_back({name, std::move(clip), speed});
        // Only the first accepted state finds -1 here, and its index is 0.
        if (defaultState_ < 0) defaultState_ = 0;
    }
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(const std::string& name) {
    const int index = FindState(name);
    if (index < 0)
        Fail("the default state '" + name + "' does not exist");
    else
        defaultState_ = index;
    return *this;
}

AnimatorController& AnimatorController::AddTransition(
    const std::string& from, const std::string& to,
    const std::vector<AnimatorCondition>& conditions, std::optional<float> exitTime) {
    // Filled in locally and stored only at the end, so an early return leaves no half-resolved
    // entry in transitions_.
    AnimatorTransition t;
    // The any-state index is -1, the same value FindState gives for an unknown name, so the check
    // below has to compare the name as well as the index.
    t.from = from == kAnyState ? AnimatorTransition::kAnyState : FindState(from);
    t.to = FindState(to);
    t.exitTime = exitTime;
    if (from != kAnyState && t.from < 0) {
        Fail("a transition starts at the unknown state '" + from + "'");
        return *this;
    }
    if (t.to < 0) {
        Fail("a transition leads to the unknown state '" + to + "'");
        return *this;
    }
    for (const AnimatorCondition& c : conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) {
            Fail("a transition tests the unknown parameter '" + c.parameter + "'");
            return *this;
        }
        if (parameters_[p].type == AnimatorParameterType::Trigger &&
            c.mode == AnimatorConditionMode::IfNot) {
            Fail("trigger '" + c.parameter + "' can only be tested for being set");
            return *this;
        }
        t.conditions.push_back({p, c.mode});
    }
    // With neither, nothing would hold the transition back and its source state would be left at
    // once. An exit time of 0 still counts as given, because the optional is tested and not its
    // value.
    if (t.conditions.empty() && !t.exitTime) {
        Fail("the transition from '" + from + "' to '" + to +
             "' has neither conditions nor an exit time");
        return *this;
    }
    transitions_.push_back(std::move(t));
    return *this;
}

// Bools and triggers share one list and one set of names, so a trigger cannot reuse the name of a
// bool.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
