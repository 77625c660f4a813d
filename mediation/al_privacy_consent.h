#pragma once
// Privacy consent: whether the player must be asked (the region check), the consent dialog, the
// stored answer ("ConsentGiven" in the preference store), and the release of the mediation start.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace Quillmark::Adloom {

class ConsentDialogue;

enum class EEARegionStatus : int32_t { Unknown = 0, InEEA = 1, NotInEEA = 2 };

class AL_PrivacyConsent : public engine::Behaviour {
  public:
    engine::GameObject* ConsentDialogue = nullptr;
    Quillmark::Adloom::ConsentDialogue* _consent = nullptr;
    EEARegionStatus Region = EEARegionStatus::Unknown;

    void InitializePrivacy();
    engine::Routine DetectRegionViaGoogleService();
    void InitializeConsent();
    bool isConsentRequired();
    void ShowConsent();
    void HideConsent();
};

}  // namespace Quillmark::Adloom
