#pragma once
// Single instances of scene behaviours: a base for those found in the loaded scenes, and the
// rule for those that live across scene loads.
#include "platform/core/engine.h"

namespace Quillmark::Shared {

template <class T>
class Singleton : public engine::Behaviour {
  public:
    static T* Instance() {
        if (!instance_) instance_.Reset(engine::FindObjectOfType<T>(true));
        return instance_.Get();
    }

  private:
    static inline engine::Ref<T> instance_;
};

// For a behaviour kept across scene loads in its static `instance` slot, called from its Awake:
// the first takes the slot and is kept; the copy a reloaded scene brings destroys its object.
// True for the one kept.
template <class T>
bool KeepFirstInstance(engine::Ref<T>& instance, T* self) {
    if (instance && instance.Get() != self) {
        engine::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    engine::DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace Quillmark::Shared
