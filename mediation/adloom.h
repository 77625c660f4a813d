#pragma once
// The mediation controller: drives the ad-mediation SDK and, through it, every network ad.
#include "platform/core/component.h"

namespace Quillmark::Adloom {

class Adloom : public engine::Behaviour {
  public:
    // The live controller; empty until one is attached to the "Coinwright" object.
    static inline engine::Ref<Adloom> Instance;

    // Starts consent and, from there, the ad services.
    virtual void Initialize() = 0;
};

}  // namespace Quillmark::Adloom
