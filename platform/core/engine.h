#pragma once
// The engine: owns every scene object, runs the frame loop, and dispatches the lifecycle.
//
// Frame order: input → fixed steps (FixedUpdate, physics step, contact callbacks) → Update →
// routines and delayed calls → LateUpdate → animation → render → end of frame (destruction,
// scene switches).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/invoker.h"
#include "platform/core/routine.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"
#include "platform/core/time.h"

namespace engine {

enum class Phase { Input, FixedStep, Animation, Render, EndOfFrame };

struct Scene {
    std::string name;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

// An asynchronous scene load: progress climbs to 0.9 while the scene is "loading", then waits
// for allowSceneActivation; the switch happens at the end of a frame, then isDone.
class AsyncOperation {
  public:
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool IsDone() const { return isDone; }
    Event<> completed;

  private:
    friend class Engine;
    std::string scene;
};

class Engine {
  public:
    Engine();
    ~Engine();
    static Engine& Current();
    static bool Exists();

    // One frame with the given real time step.
    void Step(double realDeltaSeconds);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    TimeState& time() { return time_; }
    // The engine's services (physics, navigation, audio, input, HTTP, platform services).
    Services& services() { return services_; }

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent);
    void Destroy(Object* target, float delaySeconds = 0);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        }
        return out;
    }

    // While a build scope is open, Awake and OnEnable wait until it closes, so that a scene or
    // template builder can set fields first, as an authored scene would have them.
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    bool Deferring() const { return deferDepth_ > 0; }

    // Engine services hook into the frame here (physics in FixedStep, drawing in Render).
    uint64_t AddSystem(Phase phase, std::function<void()> fn);
    void RemoveSystem(uint64_t id);

    // Scenes.
    static void RegisterScene(const std::string& name, std::function<void()> builder);
    static bool HasScene(const std::string& name);
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds a scene now, replacing the current one; used for the first scene of a run.
    void LoadSceneNow(const std::string& name);
    Scene GetActiveScene() const { return activeScene_; }
    Event<Scene, Scene>& activeSceneChanged() { return activeSceneChanged_; }

    // Routines and delayed calls.
    Scheduler& scheduler() { return scheduler_; }
    Invoker& invoker() { return invoker_; }
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine) {
        return scheduler_.Start(owner, std::move(routine));
    }
    void StopRoutine(const RoutineHandle& handle) { scheduler_.Stop(handle); }
    void StopRoutines(const Behaviour* owner) { scheduler_.StopAll(owner); }
    // A rate of 0 calls once.
    void AddInvoke(Behaviour* owner, std::function<void()> call, float delay, std::string name,
                   float rate = 0) {
        invoker_.Add(owner, std::move(call), delay, rate, std::move(name));
    }
    void CancelInvokes(const Behaviour* owner, const std::string* name) {
        invoker_.Cancel(owner, name);
    }
    bool IsInvoking(const Behaviour* owner, const std::string& name) const {
        return invoker_.IsInvoking(owner, name);
    }

    void SetApplicationPaused(bool paused);
    // Told after the behaviours, with whether the app is now paused (a paused app may be ended
    // without another frame, so what must last is finished here).
    Event<bool>& applicationPaused() { return applicationPaused_; }

    // Lifecycle plumbing used by GameObject and Behaviour.
    void RegisterComponent(Component* component);
    void Awaken(GameObject* object);
    void DeliverEnable(Behaviour* b);
    void DeliverDisable(Behaviour* b);

  private:
    friend class GameObject;
    void RunFixedSteps();
    void StartPending();
    void RunDelayedDestroys();
    void RunSystems(Phase phase);
    void EndOfFrame();
    void DestroyNow(Object* target);
    void DestroyObjectTree(GameObject* object);
    void DestroyComponent(Component* component);
    void SwitchScene(const std::string& name);

    TimeState time_;
    bool quitRequested_ = false;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> pendingAwake_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    bool needsCompaction_ = false;
    int deferDepth_ = 0;

    struct System {
        uint64_t id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    uint64_t lastSystemId_ = 0;

    Scheduler scheduler_{time_};
    Invoker invoker_{time_};
    struct DelayedDestroy {
        std::weak_ptr<Object> target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    Scene activeScene_;
    int buildingScene_ = 0;
    int lastSceneHandle_ = 0;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    Event<Scene, Scene> activeSceneChanged_;
    Event<bool> applicationPaused_;
    // Last member: its services go before the frame systems they may have hooked in.
    Services services_{*this};
};

// A frame system owned by whatever holds it (a service, usually): hooked in when made, unhooked
// when it goes.
class SystemHook {
  public:
    SystemHook() = default;
    SystemHook(Engine& engine, Phase phase, std::function<void()> fn)
        : engine_(&engine), id_(engine.AddSystem(phase, std::move(fn))) {}
    ~SystemHook() { Reset(); }
    SystemHook(SystemHook&& other) noexcept : engine_(other.engine_), id_(other.id_) {
        other.engine_ = nullptr;
    }
    SystemHook& operator=(SystemHook&& other) noexcept {
        if (this != &other) {
            Reset();
            engine_ = other.engine_;
            id_ = other.id_;
            other.engine_ = nullptr;
        }
        return *this;
    }
    void Reset() {
        if (engine_) engine_->RemoveSystem(id_);
        engine_ = nullptr;
    }

  private:
    Engine* engine_ = nullptr;
    uint64_t id_ = 0;
};

// Free-standing helpers in the style of game scripts.
void Destroy(Object* target, float delaySeconds = 0);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
// The current engine's service T, made on first use.
template <class T>
T& GetService() {
    return Engine::Current().services().Get<T>();
}

}  // namespace engine
