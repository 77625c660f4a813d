/*
 * Holds the state of one scene object and answers component queries by type on it and its
 * relatives. Queries test components with dynamic_cast in the order they were attached and skip
 * destroyed ones, so T may also be a base class. Child and parent queries follow the Transform
 * links and repeat the same lookup on the objects they reach. Components are held here by
 * shared_ptr, while the raw pointers handed out own nothing.
 */
#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class GameObject : public Object {
  public:
    // Creates an object in the scene being built, or else in the active scene.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // First active object with this name, or nullptr.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    // A destroyed object reports inactive even if the stored flag is still true.
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    int sceneHandle() const { return sceneHandle_; }

    // On an active object outside a build scope, a behaviour's Awake and possibly its OnEnable run
    // before this returns, so fields set through the result come too late for them.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // Searches depth first, starting with this object. Without includeInactive, an inactive object
    // hides its whole subtree.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Begins at this object and climbs towards the root, ignoring active state, so the nearest
    // match wins.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    // The list may still hold destroyed components, so callers check IsDestroyed themselves.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    // Appends this object's matches before those of its children, all into the caller's one
    // vector.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transform_->children())
            child->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> component);
    // Recomputes activeInHierarchy for this subtree and delivers the enable/disable callbacks.
    void RefreshActive();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached combination of activeSelf_ and the parent's state, recomputed by RefreshActive.
    bool activeInHierarchy_ = true;
    int sceneHandle_ = 0;
    // Must be set before a child query or a change through SetActive, which dereference it
    // unchecked.
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
};

// Defined here because the body needs the complete GameObject. A component not yet attached gets
// nullptr.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
