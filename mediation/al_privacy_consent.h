#pragma once
// Privacy consent: whether the player must be asked (the region check), the consent dialog, the
// stored answer ("ConsentGiven" in the preference store), and the release of the mediation start.
//
// Only a region check that answered counts: when the region stays unknown (offline, an error, an
// unreadable answer) nothing is stored, no dialog is shown and mediation starts with whatever
// answer the player gave before, so the question comes again on a later launch.
#include "mediation/region_replies.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Quillmark::Adloom {

class ConsentDialogue;

class AL_PrivacyConsent : public engine::Behaviour {
  public:
    // The preference and its values.
    static constexpr const char* kConsentKey = "ConsentGiven";
    static constexpr int kConsentRefused = 0;
    static constexpr int kConsentGranted = 1;
    static constexpr int kNotAsked = 2;

    static constexpr const char* kLandscapeTemplate =
        "Quillmark/Adloom/Privacy/Templates/Consent-Dialogue (Landscape)";
    static constexpr const char* kPortraitTemplate =
        "Quillmark/Adloom/Privacy/Templates/Consent-Dialogue (Portrait)";
    // The engine's time scale while the dialog is up: the game all but stops, yet never quite.
    static constexpr float kShownTimeScale = 0.001f;

    engine::Ref<engine::GameObject> ConsentDialogue;
    engine::Ref<::Quillmark::Adloom::ConsentDialogue> _consent;
    EEARegionStatus Region = EEARegionStatus::Unknown;

    void InitializePrivacy();
    engine::Routine DetectRegionViaGoogleService();
    void InitializeConsent();
    bool isConsentRequired();
    void ShowConsent();
    void HideConsent();

    // The region check has finished; Region holds its result from then on.
    bool RegionChecked() const { return regionChecked_; }
    // This component has asked the controller to start mediation (it asks once a run).
    bool MediationStartRequested() const { return mediationStartRequested_; }

  private:
    bool privacyStarted_ = false;
    bool regionChecked_ = false;
    bool slowedTime_ = false;
    bool mediationStartRequested_ = false;
};

}  // namespace Quillmark::Adloom
