/*
 * Finds scene objects, attaches components to them and carries changes of active state down the
 * transform tree. SetActive changes only the object's own flag; RefreshActive combines it with the
 * parent's state, stores the result, notifies the components and then recurses. Attach and
 * RefreshActive share the engine's pendingAwake_ list: while a build scope is open, they queue the
 * object there instead of waking it.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : Engine::Current().Objects())
        if (o->activeInHierarchy() && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Engine::Current().Objects())
        if (o->activeInHierarchy() && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Current().Objects())
        if (o->activeInHierarchy() && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// A value outside 0..31 is logged and leaves the layer as it was. A real change is reported
// through OnActiveChanged, although the active state is the same.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be in 0..31; got " + std::to_string(layer) + ".");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    for (auto& c : components_) c->OnActiveChanged(activeInHierarchy());
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_->children()) child->gameObject()->SetLayerRecursively(layer);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    Engine& engine = Engine::Current();
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    engine.RegisterComponent(raw);
    raw->OnAttached();
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b || !activeInHierarchy() || raw->IsDestroyed()) return;
    if (engine.Deferring()) {
        engine.pendingAwake_.push_back(this);
        return;
    }
    b->awoken_ = true;
    b->Awake();
    // Awake may have disabled or destroyed the behaviour, deactivated its object or already caused
    // the enable call, so all of that is checked again.
    if (b->enabled_ && !b->enableCalled_ && !b->IsDestroyed() && activeInHierarchy())
        engine.DeliverEnable(b);
}

void GameObject::SetActive(bool value) {
    if (destroyed_ || activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* p = transform_->parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // An unchanged result ends the walk: a child switched off itself stays inactive when its
    // parent is activated, and nothing below it can change.
    if (now == activeInHierarchy_) return;
    // Stored before the recursion below, because each child reads this flag from its parent.
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    if (now && engine.Deferring()) {
        engine.pendingAwake_.push_back(this);
    } else if (now) {
        engine.Awaken(this);
    } else {
        // Iterates over a copy, since a disable callback may add components and so move the list.
        auto components = components_;
        for (auto& c : components) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                engine.DeliverDisable(b);
                engine.StopRoutines(b);
            }
        }
    }
    for (auto& c : components_)
        if (!c->IsDestroyed()) c->OnActiveChanged(activeInHierarchy_);
    auto children = transform_->children();
    for (Transform* child : children)
        if (!child->IsDestroyed()) child->gameObject()->RefreshActive();
}

}  // namespace engine
