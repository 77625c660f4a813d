#pragma once
// Base for scene behaviours that find their single instance in the loaded scenes.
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

}  // namespace Quillmark::Shared
