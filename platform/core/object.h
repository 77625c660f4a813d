#pragma once
// Base of everything the engine owns (objects and components) and the handle that refers to it.
// A handle compares empty as soon as its target is destroyed, even before the memory goes.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const { return destroyed_; }
    uint64_t InstanceId() const { return id_; }

  protected:
    friend class Engine;
    bool destroyed_ = false;

  private:
    uint64_t id_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        raw_ = target;
        if (target)
            weak_ = std::shared_ptr<const Object>(target->weak_from_this().lock(),
                                                  static_cast<const Object*>(target));
        else
            weak_.reset();
    }

    // The target, or nullptr once it has been destroyed.
    T* Get() const {
        if (!raw_ || weak_.expired() || static_cast<const Object*>(raw_)->IsDestroyed())
            return nullptr;
        return raw_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    T* raw_ = nullptr;
    std::weak_ptr<const Object> weak_;
};

// True when the pointer names a live object.
inline bool IsAlive(const Object* o) {
    return o && !o->IsDestroyed();
}

}  // namespace engine
