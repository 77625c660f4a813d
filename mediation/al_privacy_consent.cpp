/*
 * Settles whether the player has to be asked for consent and holds mediation back until then.
 * InitializePrivacy launches a coroutine that fetches the region, records it in Region and
 * continues into InitializeConsent, which prepares the dialog and either shows or hides it. Hiding
 * is also the step that starts mediation, so the paths that ask nothing go through HideConsent
 * too. The answer is kept in the preference store, while the flags last only as long as the
 * component.
 */
#include "mediation/al_privacy_consent.h"

#include <string>

#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/consent_dialogue.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/data/preference_store.h"
#include "platform/net/http_await.h"
#include "platform/net/http_client.h"
#include "platform/net/log_excerpt.h"
#include "platform/ui/event_system.h"

namespace Quillmark::Adloom {
namespace {

using Shared::SharedUtils;

constexpr const char* kRegionError =
    "Region Status : Validate EEA region status via Google service error: ";

// A failed write is reported as a warning and the flow carries on, so callers must not assume that
// the value was stored.
void StoreConsent(int value) {
    if (!data::PreferenceStore::SetInt(AL_PrivacyConsent::kConsentKey, value))
        SharedUtils::ShowWarning_AL("The consent answer could not be saved: " +
                                    data::PreferenceStore::LastError());
}

}  // namespace

void AL_PrivacyConsent::InitializePrivacy() {
    if (privacyStarted_) return;
    // Set before the coroutine starts, so a second call while the request is still running cannot
    // launch another region check.
    privacyStarted_ = true;
    // Only a missing preference is seeded with 2; an answer from an earlier run, 0 or 1, stays as
    // it is.
    if (!data::PreferenceStore::HasKey(kConsentKey)) StoreConsent(kNotAsked);
    StartCoroutine(DetectRegionViaGoogleService());
}

engine::Routine AL_PrivacyConsent::DetectRegionViaGoogleService() {
    const auto& servers = Lumora::Settings::ServerSettings::Instance();
    auto& client = net::HttpClient::Instance();
    client.SetConnectTimeout(servers.ConnectTimeoutSeconds);
    client.SetTotalTimeout(servers.TotalTimeoutSeconds);
    // The routine is suspended here until the request ends, so InitializePrivacy returns while
    // Region is still Unknown.
    const net::HttpResult result = co_await net::Fetch(servers.RegionEndpointUrl);
    if (!result.Succeeded()) {
        SharedUtils::ShowMessage_AL(kRegionError + net::LogExcerpt(result.error));
        Region = EEARegionStatus::Unknown;
    } else {
        const RegionReply reply = ReadRegionReply(result.body);
        if (!reply.error.empty()) SharedUtils::ShowMessage_AL(kRegionError + reply.error);
        Region = reply.region;
    }
    // Set before InitializeConsent, because that call can start mediation at once and
    // RegionChecked must already be true by then.
    regionChecked_ = true;
    SharedUtils::ShowMessage_AL("Region Status : " + ToString(Region));
    InitializeConsent();
}

void AL_PrivacyConsent::InitializeConsent() {
    const bool portrait = SharedUtils::GameOrientation == Shared::Orientation::Portrait;
    const char* path = portrait ? kPortraitTemplate : kLandscapeTemplate;
    // Built once and then reused. If loading fails the reference stays empty, so a later call
    // tries again.
    if (!ConsentDialogue) {
        if (auto original = engine::Resources::LoadTemplate(path)) {
            ConsentDialogue.Reset(engine::Instantiate(original, transform()));
            if (ConsentDialogue)
                _consent.Reset(
                    ConsentDialogue->GetComponent<::Quillmark::Adloom::ConsentDialogue>());
            if (!_consent)
                SharedUtils::ShowError_AL(std::string("The consent dialog '") + path +
                                          "' has no ConsentDialogue component.");
        } else {
            SharedUtils::ShowError_AL(std::string("The consent dialog '") + path +
                                      "' is not packaged.");
        }
    }
    if (_consent) _consent->SetConsentComponent(this);
    // Called on its own line because it may store an answer; inside the condition below,
    // short-circuiting could skip that write when there is no dialog.
    const bool required = isConsentRequired();
    // An unknown region asks nothing and changes nothing: the player is asked again next time.
    if (required && _consent && data::PreferenceStore::GetInt(kConsentKey, kNotAsked) == kNotAsked)
        ShowConsent();
    else
        HideConsent();
}

// More than a query: outside the EEA it writes kConsentGranted over whatever was stored. An
// unknown region also returns false but writes nothing.
bool AL_PrivacyConsent::isConsentRequired() {
    switch (Region) {
        case EEARegionStatus::InEEA:
            return true;
        case EEARegionStatus::NotInEEA:
            StoreConsent(kConsentGranted);
            return false;
        case EEARegionStatus::Unknown:
            break;
    }
    return false;
}

void AL_PrivacyConsent::ShowConsent() {
    engine::GameObject* dialog = ConsentDialogue.Get();
    if (!dialog) {
        SharedUtils::ShowMessage_AL("The consent dialog is not ready yet.");
        return;
    }
    dialog->SetActive(true);
    // A dialog nobody can press would hold the game at a standstill.
    if (!engine::ui::EventSystem::current() && !dialog->GetComponent<engine::ui::EventSystem>())
        dialog->AddComponent<engine::ui::EventSystem>();
    // At 0.001, one real second moves scaled time by about a millisecond. The flag set next tells
    // HideConsent that there is a slow-down to undo.
    engine::Time::SetTimeScale(kShownTimeScale);
    slowedTime_ = true;
}

void AL_PrivacyConsent::HideConsent() {
    if (engine::GameObject* dialog = ConsentDialogue.Get()) dialog->SetActive(false);
    // Only the dialog's own slow-down is undone: a region answer arriving while the game is
    // paused must not set it running.
    if (slowedTime_) {
        engine::Time::SetTimeScale(1.0f);
        slowedTime_ = false;
    }
    // One start a run: hiding again while the exchange runs, or after it, starts nothing more.
    Adloom* controller = Adloom::Instance.Get();
    // Without a controller the request flag stays false, so a later HideConsent can still start
    // mediation.
    if (!controller || controller->IsInitialized || controller->MediationStarting() ||
        mediationStartRequested_)
        return;
    // Raised before the call, so a HideConsent reached from within StartMediation returns early.
    mediationStartRequested_ = true;
    controller->StartMediation();
}

}  // namespace Quillmark::Adloom
