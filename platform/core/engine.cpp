/*
 * Runs the frame loop and owns the game objects, scenes, delayed destruction and per-frame
 * systems. Step sets the clock, then runs input, pending Starts, fixed steps, Updates, routines,
 * delayed calls and LateUpdates before the Animation and Render phases; LoadScene's changes wait
 * for EndOfFrame. Destroying runs the callbacks and marks things at once, but the lists let go of
 * them in EndOfFrame, so indices and raw pointers taken during a frame stay valid. Callbacks may
 * create, destroy or enable things, which is why many loops walk a copy or a fixed count.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <map>

#include "platform/core/log.h"

namespace engine {
namespace {

Engine* current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
// Delays are given in float seconds; their rounding must not cost a whole extra frame.
constexpr double kDelayEpsilon = 1e-5;
constexpr int kPersistentScene = -1;

std::map<std::string, std::function<void()>>& SceneBuilders() {
    static std::map<std::string, std::function<void()>> builders;
    return builders;
}

}  // namespace

Engine::Engine() {
    if (current) Log::Error("A second engine was created; the newest one is current.");
    current = this;
}

Engine::~Engine() {
    // Tear down without callbacks into half-destroyed state: stop routines first, and again
    // after the objects, for any that their OnDisable or OnDestroy started.
    scheduler_.Clear();
    invoker_.Clear();
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->transform()->parent()) DestroyNow(o.get());
    scheduler_.Clear();
    invoker_.Clear();
    objects_.clear();
    graveyard_.clear();
    // The objects are gone; now the services they used, newest first.
    services_.Clear();
    if (current == this) current = nullptr;
}

Engine& Engine::Current() {
    return *current;
}
bool Engine::Exists() {
    return current != nullptr;
}

Engine::BuildScope::BuildScope() {
    ++Current().deferDepth_;
}

Engine::BuildScope::~BuildScope() {
    Engine& e = Current();
    // Only the outermost scope awakens: with two nested, the inner end takes the depth from 2 to 1
    // and returns, and the outer reaches 0 and goes on.
    if (--e.deferDepth_ > 0) return;
    // Objects created while awakening are awakened too (the list grows as we go).
    for (size_t i = 0; i < e.pendingAwake_.size(); ++i) {
        GameObject* o = e.pendingAwake_[i];
        if (IsAlive(o)) e.Awaken(o);
    }
    e.pendingAwake_.clear();
}

// ---- objects -------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto object = std::make_shared<GameObject>();
    GameObject* raw = object.get();
    raw->name_ = name;
    raw->sceneHandle_ = buildingScene_ ? buildingScene_ : activeScene_.handle;
    objects_.push_back(std::move(object));
    raw->transform_ = raw->AddComponent<Transform>();
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

void Engine::RegisterComponent(Component* component) {
    if (auto* b = dynamic_cast<Behaviour*>(component)) behaviours_.push_back(b);
}

// Runs Awake at most once per behaviour, followed by its OnEnable before the next behaviour's
// Awake. The two flags make a repeated call skip what was already delivered, and the state is
// tested again after Awake, which may disable, deactivate or destroy.
void Engine::Awaken(GameObject* object) {
    if (!object->activeInHierarchy()) return;
    // Awake may add components; walk a copy.
    auto components = object->components_;
    for (auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyed() || !object->activeInHierarchy()) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        if (b->enabled_ && !b->enableCalled_ && !b->IsDestroyed() && object->activeInHierarchy())
            DeliverEnable(b);
    }
}

void Engine::DeliverEnable(Behaviour* b) {
    b->enableCalled_ = true;
    // Can queue the same behaviour twice if it is disabled and enabled again before its Start;
    // StartPending skips the second entry through started_.
    if (!b->started_) pendingStart_.push_back(b);
    b->OnEnable();
}

void Engine::DeliverDisable(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    b->OnDisable();
}

void Engine::Destroy(Object* target, float delaySeconds) {
    if (!IsAlive(target)) return;
    if (delaySeconds > 0) {
        // A weak reference, since the target may be destroyed and freed before its time comes. At
        // time 10 with a delay of 2 it falls due at 12.
        delayedDestroys_.push_back({target->weak_from_this(), time_.time + delaySeconds});
        return;
    }
    DestroyNow(target);
}

void Engine::DestroyNow(Object* target) {
    if (auto* o = dynamic_cast<GameObject*>(target)) {
        // Unlinked first, so a living parent keeps no pointer to an object that will be freed at
        // the end of the frame.
        if (Transform* p = o->transform_->parent_) {
            auto& siblings = p->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o->transform_),
                           siblings.end());
            o->transform_->parent_ = nullptr;
        }
        DestroyObjectTree(o);
    } else if (auto* t = dynamic_cast<Transform*>(target)) {
        // Tested ahead of Component, which a Transform also is; destroying it alone would leave
        // its object's transform_ pointing at freed memory.
        Log::Error("Destroying the transform component is not allowed; destroy its object.");
        (void)t;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponent(c);
    }
    needsCompaction_ = true;
}

// Teardown runs in a set order: OnDisable, then routines and delayed calls are dropped, then
// OnDestroy if Awake ever ran, then OnDetached. The flag is set last, so these callbacks still see
// the component as not destroyed.
void Engine::DestroyComponent(Component* c) {
    if (c->IsDestroyed()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        DeliverDisable(b);
        StopRoutines(b);
        CancelInvokes(b, nullptr);
        if (b->awoken_) b->OnDestroy();
    }
    c->OnDetached();
    c->destroyed_ = true;
}

// Marks the object first, so a callback that destroys it again is turned away. Components go
// before children, and the transform is marked last so callbacks can still use it. Both lists are
// copied because callbacks may change them.
void Engine::DestroyObjectTree(GameObject* o) {
    if (o->IsDestroyed()) return;
    o->destroyed_ = true;
    auto components = o->components_;
    for (auto& c : components)
        if (!dynamic_cast<Transform*>(c.get())) DestroyComponent(c.get());
    auto children = o->transform_->children_;
    for (Transform* child : children) DestroyObjectTree(child->gameObject());
    o->transform_->destroyed_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!IsAlive(object)) return;
    // The whole tree is marked from its root, as SwitchScene tests the handle on roots alone;
    // marking just a child would not save it.
    Transform* root = object->transform_->root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->sceneHandle_ = kPersistentScene;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

// ---- systems -------------------------------------------------------------------------------

uint64_t Engine::AddSystem(Phase phase, std::function<void()> fn) {
    systems_.push_back({++lastSystemId_, phase, std::move(fn)});
    return lastSystemId_;
}

void Engine::RemoveSystem(uint64_t id) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [&](const System& s) { return s.id == id; }),
                   systems_.end());
}

void Engine::RunSystems(Phase phase) {
    if (systems_.empty()) return;
    auto snapshot = systems_;
    for (auto& s : snapshot)
        if (s.phase == phase) s.fn();
}

// ---- frame ---------------------------------------------------------------------------------

void Engine::Step(double realDeltaSeconds) {
    time_.frameCount++;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.unscaledTime += realDeltaSeconds;
    // With a maximum of 0.1 and a time scale of 0.5, a 0.4 s hitch moves game time by 0.05 s,
    // while the unscaled clock moves by the full 0.4 s.
    time_.deltaTime = std::min(realDeltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    RunSystems(Phase::Input);
    StartPending();
    RunFixedSteps();
    // Again, so behaviours enabled during the fixed steps get Start before this frame's Updates.
    StartPending();
    // Count fixed in advance: behaviours added by an Update wait, and nothing is erased from the
    // list before EndOfFrame. Access goes by index because adding may move the storage.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->Update();
    }
    scheduler_.Run();
    invoker_.Run();
    RunDelayedDestroys();
    const size_t lateCount = behaviours_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }
    RunSystems(Phase::Animation);
    RunSystems(Phase::Render);
    EndOfFrame();
}

void Engine::StartPending() {
    if (pendingStart_.empty()) return;
    // Moved out, so what a Start enables is queued for the next StartPending. An entry that is
    // disabled by now is dropped, and DeliverEnable queues it again.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (Behaviour* b : pending) {
        if (b->IsDestroyed() || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
}

void Engine::RunFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    // With a fixed step of 0.02, a 0.05 s frame runs two steps and carries 0.01 over; the next
    // such frame has 0.06 and runs three, and the epsilon keeps rounding in that sum from losing
    // the third. The step must be above 0 or the loop would not end.
    while (time_.fixedAccumulator + kTimeEpsilon >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        const size_t count = behaviours_.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            if (b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
        }
        RunSystems(Phase::FixedStep);
        time_.inFixedStep = false;
    }
}

void Engine::EndOfFrame() {
    RunSystems(Phase::EndOfFrame);
    if (!pendingScene_.empty()) {
        // Taken out before the switch, so a LoadScene called while the new scene is built stays
        // pending for the next frame. The async load below is cleared early for the same reason.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(name);
    }
    if (pendingAsync_) {
        auto op = pendingAsync_;
        // From 0, steps of 0.15 reach 0.9 in the sixth frame; there it holds until
        // allowSceneActivation is set.
        if (op->progress < 0.9f) op->progress = std::min(0.9f, op->progress + 0.15f);
        if (op->progress >= 0.9f && op->allowSceneActivation) {
            pendingAsync_.reset();
            SwitchScene(op->scene);
            op->progress = 1.f;
            op->isDone = true;
            op->completed.Invoke();
        }
    }
    if (needsCompaction_) {
        needsCompaction_ = false;
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](Behaviour* b) { return b->IsDestroyed(); }),
                          behaviours_.end());
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](Behaviour* b) { return b->IsDestroyed(); }),
                            pendingStart_.end());
        for (auto& o : objects_) {
            if (o->IsDestroyed()) continue;
            auto& cs = o->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(),
                                    [&](const std::shared_ptr<Component>& c) {
                                        if (!c->IsDestroyed()) return false;
                                        // Parked rather than freed inside remove_if, so no
                                        // destructor runs while the lists are being rearranged;
                                        // graveyard_.clear() lets go of them afterwards.
                                        graveyard_.push_back(c);
                                        return true;
                                    }),
                     cs.end());
        }
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const std::shared_ptr<GameObject>& o) {
                                          if (!o->IsDestroyed()) return false;
                                          graveyard_.push_back(o);
                                          return true;
                                      }),
                       objects_.end());
        graveyard_.clear();
    }
}

// ---- scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
    SceneBuilders()[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) {
    return SceneBuilders().count(name) > 0;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no such scene is registered.");
        return;
    }
    // Only noted here; a later call in the same frame replaces it.
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no such scene is registered.");
        return nullptr;
    }
    pendingAsync_ = op;
    return op;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no such scene is registered.");
        return;
    }
    SwitchScene(name);
}

// The old scene goes while activeScene_ still names it, so its callbacks see the scene they belong
// to. The new handle is in place before the builder runs, since CreateObject stamps it on new
// objects, and the scope closes before the event, so listeners normally find those objects
// awakened.
void Engine::SwitchScene(const std::string& name) {
    const Scene previous = activeScene_;
    auto objects = objects_;
    for (auto& o : objects)
        if (!o->IsDestroyed() && o->sceneHandle_ != kPersistentScene && !o->transform()->parent())
            Destroy(o.get());
    activeScene_ = {name, ++lastSceneHandle_};
    buildingScene_ = activeScene_.handle;
    {
        BuildScope scope;
        SceneBuilders()[name]();
    }
    buildingScene_ = 0;
    activeSceneChanged_.Invoke(previous, activeScene_);
}

// ---- delayed destruction -------------------------------------------------------------------

void Engine::RunDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    // Moved out, so a delayed Destroy made by a callback lands in the live list and is kept.
    auto pending = std::move(delayedDestroys_);
    delayedDestroys_.clear();
    for (auto& d : pending) {
        auto target = d.target.lock();
        if (!target || target->IsDestroyed()) continue;
        // A delay of 0.1 as a float is about 0.1000000015, so a clock at exactly 0.1 would miss it
        // without the slack.
        if (time_.time + kDelayEpsilon >= d.at)
            DestroyNow(target.get());
        else
            delayedDestroys_.push_back(std::move(d));
    }
}

void Engine::SetApplicationPaused(bool paused) {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
    applicationPaused_.Invoke(paused);
}

void Destroy(Object* target, float delaySeconds) {
    Engine::Current().Destroy(target, delaySeconds);
}
void DontDestroyOnLoad(GameObject* object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
