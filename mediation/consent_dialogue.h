#pragma once
// The consent dialog's view, on the root of the dialog template: the privacy-policy switch, the
// consent switch, their labels, the accept and close buttons. The template binds its controls
// to the operations below.
#include <string>

#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/toggle.h"

namespace Quillmark::Adloom {

class AL_PrivacyConsent;

class ConsentDialogue : public engine::Behaviour {
  public:
    // The brands' privacy-policy pages, by brand name: {"Ambercrest": "https://...", ...}.
    static constexpr const char* kPrivacyPoliciesPath = "Quillmark/Adloom/PrivacyPolicies";

    engine::Ref<engine::ui::Toggle> PrivacyToggle;
    engine::Ref<engine::ui::Text> PrivacyText;
    engine::Ref<engine::ui::Toggle> ConsentToggle;
    engine::Ref<engine::ui::Text> ConsentText;
    engine::Ref<engine::ui::Button> AcceptButton;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<AL_PrivacyConsent> _Privacy;

    void SetConsentComponent(AL_PrivacyConsent* privacy);
    void CheckConsentStatus();
    void AcceptConsentStatus();
    void CloseConsentDialogue();
    void OpenPrivacyURL();

    // Each time the dialog opens, the buttons are brought in line with the switches.
    void OnEnable() override;

    // The packaged privacy-policy page of a brand; empty when there is none.
    static std::string PrivacyPolicyUrl(Shared::Brands brand);
};

}  // namespace Quillmark::Adloom
