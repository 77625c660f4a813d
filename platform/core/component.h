#pragma once
// Components live on game objects; behaviours are components that the engine calls back.
#include <functional>
#include <string>

#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;

  protected:
    friend class GameObject;
    friend class Engine;
    // Called once when the component has been attached, before Awake; engine components such as
    // colliders register themselves with their service here.
    virtual void OnAttached() {}
    // Called when the owning object's activeInHierarchy changes, for engine components that are
    // not behaviours (colliders leave the physics world while inactive).
    virtual void OnActiveChanged(bool /*active*/) {}
    // Called when the component is destroyed, after OnDestroy of behaviours.
    virtual void OnDetached() {}

  private:
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an active object, and not destroyed.
    bool isActiveAndEnabled() const;

    // Lifecycle callbacks, in the engine's frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Timed routines owned by this behaviour; they end with its object's deactivation or
    // destruction. Starting runs the routine at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed call in game time; a repeating one runs every rateSeconds after the first, until
    // cancelled.
    void Invoke(std::function<void()> call, float delaySeconds, std::string name = {});
    void InvokeRepeating(std::function<void()> call, float delaySeconds, float rateSeconds,
                         std::string name = {});
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

  private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
};

}  // namespace engine
