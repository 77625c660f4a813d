/*
 * Drives a consent dialog: fills in the brand's wording, gates the buttons on the privacy switch,
 * stores the consent answer and opens the brand's policy page. SetConsentComponent supplies the
 * _Privacy component that accept and close both use to hide the dialog, and its Region decides
 * whether the close button is gated too. The controls and _Privacy are tested before use, so an
 * unbound one only drops its own step.
 */
#include "mediation/consent_dialogue.h"

#include "kit/shared/shared_utils.h"
#include "mediation/al_privacy_consent.h"
#include "mediation/al_settings.h"
#include "mediation/region_replies.h"
#include "platform/core/engine.h"
#include "platform/core/resources_json.h"
#include "platform/data/preference_store.h"
#include "platform/services/url_opener.h"

namespace Quillmark::Adloom {
namespace {

using Shared::Brands;
using Shared::SharedUtils;

// Tests the number alone, so it holds only while Ambercrest and Greymoor stay the lowest and
// highest brand values.
bool IsBrand(Brands brand) {
    const auto v = static_cast<int32_t>(brand);
    return v >= static_cast<int32_t>(Brands::Ambercrest) &&
           v <= static_cast<int32_t>(Brands::Greymoor);
}

}  // namespace

std::string ConsentDialogue::PrivacyPolicyUrl(Brands brand) {
    if (!IsBrand(brand)) return {};
    std::string error;
    auto asset = engine::Resources::LoadJson(kPrivacyPoliciesPath, &error);
    if (!asset) {
        SharedUtils::ShowWarning_AL(
            std::string("The privacy-policy links cannot be read") +
            (error.empty() ? std::string(": none are packaged.") : ": " + error));
        return {};
    }
    const auto& json = asset->json;
    // A root that is not an object is mapped to end(), so it takes the same empty-result path as a
    // missing brand.
    const auto it = json.is_object() ? json.find(Shared::ToString(brand)) : json.end();
    if (it == json.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

void ConsentDialogue::SetConsentComponent(AL_PrivacyConsent* privacy) {
    _Privacy.Reset(privacy);
    if (ConsentToggle) ConsentToggle->SetIsOn(true);
    const std::string brand = Shared::ToString(ALSettings::GetBrand());
    if (PrivacyText)
        PrivacyText->text = "I accept <color=#000080ff>" + brand + "'s</color> Privacy Policy.";
    if (ConsentText)
        ConsentText->text = "I consent to " + brand +
                            "'s use of my data to optimize the services offered to me and to "
                            "show me relevant ads.";
}

void ConsentDialogue::CheckConsentStatus() {
    // Without a privacy switch there is no answer to follow, so the buttons keep their present
    // state.
    if (!PrivacyToggle) return;
    const bool accepted = PrivacyToggle->isOn();
    if (AcceptButton) AcceptButton->SetInteractable(accepted);
    // Outside the EEA the close button keeps the state the template gave it.
    if (CloseButton && _Privacy && _Privacy->Region == EEARegionStatus::InEEA)
        CloseButton->SetInteractable(accepted);
}

void ConsentDialogue::AcceptConsentStatus() {
    // A missing consent switch counts as a refusal.
    const bool consent = ConsentToggle && ConsentToggle->isOn();
    if (!data::PreferenceStore::SetInt(
            AL_PrivacyConsent::kConsentKey,
            consent ? AL_PrivacyConsent::kConsentGranted : AL_PrivacyConsent::kConsentRefused))
        SharedUtils::ShowWarning_AL("The consent answer could not be saved: " +
                                    data::PreferenceStore::LastError());
    // Runs even when saving failed: the failure is only logged and the dialog still goes away.
    if (_Privacy) _Privacy->HideConsent();
}

// Leaves the stored answer as it was; only AcceptConsentStatus writes it.
void ConsentDialogue::CloseConsentDialogue() {
    if (_Privacy) _Privacy->HideConsent();
}

void ConsentDialogue::OpenPrivacyURL() {
    const Brands brand = ALSettings::GetBrand();
    if (!IsBrand(brand)) return;
    const std::string url = PrivacyPolicyUrl(brand);
    // Also reached when the links could not be loaded, in which case two warnings are logged.
    if (url.empty()) {
        SharedUtils::ShowWarning_AL("No privacy-policy page is set for " + Shared::ToString(brand) +
                                    ".");
        return;
    }
    engine::GetService<services::UrlOpener>().Open(url);
}

void ConsentDialogue::OnEnable() {
    CheckConsentStatus();
}

}  // namespace Quillmark::Adloom
