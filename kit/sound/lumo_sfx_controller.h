#pragma once
// The persistent sound controller: music and effects at the stored volumes.
#include "kit/shared/enums.h"
#include "platform/core/component.h"

namespace Quillmark::Lumora::Generic {

class Lumo_SFXController : public engine::Behaviour {
public:
    // The live controller; empty when none exists or it was destroyed.
    static inline engine::Ref<Lumo_SFXController> Instance;

    virtual void PlaySingleSFX(Shared::SoundType type) = 0;
};

}  // namespace Quillmark::Lumora::Generic
