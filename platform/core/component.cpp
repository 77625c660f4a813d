/*
 * Answers questions about a component's object and passes a behaviour's requests on to the current
 * engine, which holds the routines and delayed calls. Lookups give null, an empty string or false
 * while no object is attached. SetEnabled changes the flag here and leaves the callbacks to the
 * engine.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const {
    return gameObject_ && gameObject_->CompareTag(t);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value || IsDestroyed()) return;
    // Set before the callback, so code run from OnEnable, such as AudioSource::Play, already finds
    // isActiveAndEnabled() true.
    enabled_ = value;
    GameObject* o = gameObject();
    // Before Awake, just the flag changes; Engine::Awaken reads it later and delivers OnEnable if
    // it is still set.
    if (!o || !o->activeInHierarchy() || !awoken_) return;
    if (value)
        Engine::Current().DeliverEnable(this);
    else
        Engine::Current().DeliverDisable(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !gameObject()->activeInHierarchy()) {
        Log::Warning("A routine cannot start on '" + name() + "': the object is inactive.");
        return {};
    }
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    Engine::Current().StopRoutine(handle);
}

void Behaviour::StopAllCoroutines() {
    Engine::Current().StopRoutines(this);
}

void Behaviour::Invoke(std::function<void()> call, float delaySeconds, std::string invokeName) {
    if (IsDestroyed()) return;
    Engine::Current().AddInvoke(this, std::move(call), delaySeconds, std::move(invokeName));
}

void Behaviour::InvokeRepeating(std::function<void()> call, float delaySeconds, float rateSeconds,
                                std::string invokeName) {
    if (IsDestroyed()) return;
    // Written as a negation so that NaN is refused along with 0 and negative rates.
    if (!(rateSeconds > 0)) {
        Log::Error("A repeating call on '" + name() + "' needs a rate above 0.");
        return;
    }
    Engine::Current().AddInvoke(this, std::move(call), delaySeconds, std::move(invokeName),
                                rateSeconds);
}

void Behaviour::CancelInvoke() {
    // A null name stands for all of this behaviour's calls; Engine::DestroyComponent cancels the
    // same way.
    Engine::Current().CancelInvokes(this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& invokeName) {
    Engine::Current().CancelInvokes(this, &invokeName);
}

bool Behaviour::IsInvoking(const std::string& invokeName) const {
    return Engine::Current().IsInvoking(this, invokeName);
}

}  // namespace engine
