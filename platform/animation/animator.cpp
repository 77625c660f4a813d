/*
 * Plays controller states on game objects. AnimatorSystem ticks the enabled animators once a
 * frame, and each Advance moves the state time on, collects the events it passed, applies the
 * pose, takes at most one transition and only then dispatches the events. Poses are offsets:
 * applied_ remembers the last one so that it can be taken out before the next goes in. The entries
 * of values_ follow the controller's parameters by index, so both are replaced together.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

// The animators of one engine, advanced once a frame in creation order.
class AnimatorSystem {
  public:
    static std::unique_ptr<AnimatorSystem> CreateService(Engine& engine) {
        auto s = std::make_unique<AnimatorSystem>();
        AnimatorSystem* raw = s.get();
        // The hook keeps a raw address, which stays valid because moving the unique_ptr out does
        // not move the object.
        s->tick_ = SystemHook(engine, Phase::Animation, [raw] { raw->Tick(); });
        return s;
    }

    void Add(Animator* a) { animators_.push_back(a); }
    // Leaves a null in place instead of erasing, because a handler may remove an animator while
    // Tick is walking the list; erasing would shift the rest and break the fixed count.
    void Remove(Animator* a) {
        std::replace(animators_.begin(), animators_.end(), a, static_cast<Animator*>(nullptr));
        holes_ = true;
    }

    void Tick() {
        const TimeState& t = Time::State();
        // Animators created by an event this frame start next frame.
        const size_t count = animators_.size();
        // Walks by index, since an animator added by a handler may reallocate the vector and
        // invalidate iterators.
        for (size_t i = 0; i < count; ++i) {
            Animator* a = animators_[i];
            if (!a || !a->isActiveAndEnabled()) continue;
            const double dt = a->updateMode == AnimatorUpdateMode::UnscaledTime
                                  ? t.unscaledDeltaTime
                                  : t.deltaTime;
            a->Advance(static_cast<float>(dt));
        }
        // Compacts only after the walk; std::remove keeps the creation order of the rest.
        if (holes_) {
            animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr),
                             animators_.end());
            holes_ = false;
        }
    }

  private:
    std::vector<Animator*> animators_;
    bool holes_ = false;
    // As the last member it is destroyed first, before the list its callback walks.
    SystemHook tick_;
};

namespace {

// Events of one cycle are never fired more than this many times in one frame.
constexpr int kMaxCyclesPerFrame = 64;

// An exact comparison: it only lets ApplyPose leave the transform alone when there is no offset to
// add or take out.
bool IsIdentity(const AnimationPose& p) {
    return p.position == glm::vec3(0.f) && p.rotation == glm::quat(1, 0, 0, 0);
}

}  // namespace

void Animator::OnAttached() {
    GetService<AnimatorSystem>().Add(this);
}

void Animator::OnDetached() {
    // The engine's objects go before its services, so the system is still there.
    if (auto* system = Engine::Current().services().Find<AnimatorSystem>()) system->Remove(this);
}

// A controller with an error is refused and the present one keeps playing; null clears the
// animator. applied_ is left alone, so that the next pose applied still takes out the old clip's
// offset.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller && !controller->error().empty()) {
        Log::Error("Animator on '" + name() + "' refused controller '" + controller->name() +
                   "': " + controller->error() + ".");
        return;
    }
    controller_ = std::move(controller);
    values_.clear();
    // Reset before the null check, so that no state index outlives the controller it belonged to.
    state_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0);
}

// Turns a parameter name into its index in values_, or logs a warning naming the caller's action
// and returns -1. The type must match, so SetBool cannot set a trigger.
int Animator::Parameter(const std::string& parameter, AnimatorParameterType type,
                        const char* action) const {
    if (!controller_) {
        Log::Warning(std::string(action) + " '" + parameter + "' on '" + name() +
                     "': the animator has no controller.");
        return -1;
    }
    const int index = controller_->FindParameter(parameter);
    if (index < 0) {
        Log::Warning(std::string(action) + " '" + parameter + "' on '" + name() +
                     "': no such parameter in controller '" + controller_->name() + "'.");
        return -1;
    }
    if (controller_->parameters()[index].type != type) {
        Log::Warning(std::string(action) + " '" + parameter + "' on '" + name() +
                     "': the parameter is of the other kind.");
        return -1;
    }
    return index;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    const int i = Parameter(parameter, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[i] = value;
}

bool Animator::GetBool(const std::string& parameter) const {
    const int i = Parameter(parameter, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i];
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or the
// controller is replaced.
void Animator::SetTrigger(const std::string& parameter) {
    const int i = Parameter(parameter, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[i] = true;
}

void Animator::ResetTrigger(const std::string& parameter) {
    const int i = Parameter(parameter, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[i] = false;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Play '" + stateName + "' on '" + name() + "': no such state.");
        return;
    }
    // Enter must come first, since ClipLength reads the current state. Starting at 0.5 in a clip
    // of 2 seconds sets the time to 1; playing the state already current restarts it.
    Enter(index, 0);
    stateTime_ = std::max(0.f, normalizedTime) * ClipLength();
}

const AnimatorState* Animator::CurrentState() const {
    return controller_ && state_ >= 0 ? &controller_->states()[state_] : nullptr;
}

float Animator::ClipLength() const {
    const AnimatorState* s = CurrentState();
    return s && s->clip ? s->clip->length() : 0.f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorState* s = CurrentState();
    if (!s) return info;
    info.name = s->name;
    info.length = ClipLength();
    info.loop = s->clip && s->clip->loop();
    // A state without length is over as soon as it has played.
    info.normalizedTime = info.length > 0 ? stateTime_ / info.length : (freshState_ ? 0.f : 1.f);
    return info;
}

void Animator::Enter(int state, float time) {
    state_ = state;
    stateTime_ = time;
    // Lets an event placed exactly at the starting time fire in the first Advance.
    freshState_ = true;
}

void Animator::Advance(float dt) {
    if (!CurrentState()) return;
    // An event may replace the controller; the clips that fired must outlive the dispatch.
    const auto keep = controller_;
    std::vector<Fired> fired;
    const float before = stateTime_;
    // Clamped at zero, so a negative speed holds the state still instead of running it backwards.
    stateTime_ += std::max(0.f, dt * speed * CurrentState()->speed);
    // Must precede TakeTransition, which changes the state whose events are being collected.
    CollectEvents(before, stateTime_, freshState_, fired);
    // Cleared before the transition test, so that a state without length already counts as played
    // and can meet its exit time this frame.
    freshState_ = false;
    // The state's own pose first, so that a clip left at its end shows its last values.
    ApplyPose();
    if (TakeTransition()) ApplyPose();
    // Comes last because handlers may switch state, replace the controller or destroy the
    // animator.
    Dispatch(fired);
}

// Picks the first transition that holds in declared order, trying those from any state before
// those of the current one. Any-state transitions into the current state are passed over, or a
// bool left true would restart it each frame.
bool Animator::TakeTransition() {
    const float normalized = GetCurrentAnimatorStateInfo().normalizedTime;
    auto holds = [&](const AnimatorTransition& t) {
        if (t.exitTime && normalized < *t.exitTime) return false;
        for (const auto& c : t.conditions)
            if (values_[c.parameter] != (c.mode == AnimatorConditionMode::If)) return false;
        return true;
    };
    const AnimatorTransition* chosen = nullptr;
    for (const auto& t : controller_->transitions())
        if (t.from == AnimatorTransition::kAnyState && t.to != state_ && holds(t)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const auto& t : controller_->transitions())
            if (t.from == state_ && holds(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;
    // Only the chosen transition's triggers are used up; bools and other triggers keep their
    // values.
    for (const auto& c : chosen->conditions)
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            values_[c.parameter] = false;
    Enter(chosen->to, 0);
    return true;
}

void Animator::CollectEvents(float from, float to, bool includeStart,
                             std::vector<Fired>& out) const {
    const AnimatorState* s = CurrentState();
    if (!s || !s->clip || s->clip->events().empty()) return;
    const AnimationClip& clip = *s->clip;
    const float length = clip.length();
    // The span excludes its start and includes its end, so an event on a frame boundary fires in
    // one frame and not again in the next. A freshly entered state includes the start too.
    auto passed = [&](float at) { return (at > from || (includeStart && at >= from)) && at <= to; };
    if (length <= 0 || !clip.loop()) {
        for (const AnimationEvent& e : clip.events())
            if (passed(e.normalizedTime * length)) out.push_back({&e});
        return;
    }
    // With length 2 and time going from 1.5 to 4.5, cycles 0 to 2 are tried; an event at 0.25
    // falls at 0.5, 2.5 and 4.5, and the last two fire.
    const int first = static_cast<int>(std::floor(from / length));
    const int last =
        std::min(static_cast<int>(std::floor(to / length)), first + kMaxCyclesPerFrame);
    for (int cycle = first; cycle <= last; ++cycle)
        for (const AnimationEvent& e : clip.events())
            if (passed((static_cast<float>(cycle) + e.normalizedTime) * length))
                out.push_back({&e});
}

void Animator::ApplyPose() {
    const AnimatorState* s = CurrentState();
    AnimationPose pose;
    float clipTime = 0;
    if (s && s->clip) {
        const float length = s->clip->length();
        // At 5 seconds into a clip of length 2, a looping clip is sampled at 1 and a one-shot is
        // held at 2.
        clipTime = length <= 0       ? 0
                   : s->clip->loop() ? std::fmod(stateTime_, length)
                                     : std::min(stateTime_, length);
        pose = s->clip->Sample(clipTime);
    }
    if (!IsIdentity(pose) || !IsIdentity(applied_)) {
        Transform* t = transform();
        // Swaps the old offset for the new one, so movement from elsewhere survives: x at 10 with
        // an old offset of 1 and a new one of 3 becomes 12.
        t->SetLocalPosition(t->localPosition() - applied_.position + pose.position);
        // The old turn was multiplied on the right, so its inverse must come directly after the
        // current rotation to cancel it.
        t->SetLocalRotation(t->localRotation() * glm::inverse(applied_.rotation) * pose.rotation);
        applied_ = pose;
    }
    // Outside the identity test, since a clip may drive other properties without moving the
    // object.
    if (s && s->clip) s->clip->Apply(*gameObject(), clipTime);
}

void Animator::Dispatch(const std::vector<Fired>& fired) {
    for (const Fired& f : fired) {
        // Tested again for each event, as the previous handler may have destroyed this animator.
        if (IsDestroyed()) return;
        if (f.event->callback) f.event->callback(*this);
        if (f.event->function.empty()) continue;
        // Receivers added or removed by a handler are seen by the next event.
        const auto components = gameObject()->components();
        for (const auto& c : components)
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && !c->IsDestroyed())
                r->OnAnimationEvent(f.event->function);
    }
}

}  // namespace engine
