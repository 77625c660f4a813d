#pragma once
// The persistent sound controller: music and effects at the stored volumes.
#include "platform/core/component.h"

namespace Quillmark::Lumora::Generic {

class Lumo_SFXController : public engine::Behaviour {
public:
    // The live controller; empty when none exists or it was destroyed.
    static inline engine::Ref<Lumo_SFXController> Instance;
};

}  // namespace Quillmark::Lumora::Generic
