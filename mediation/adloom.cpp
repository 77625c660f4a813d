/*
 * Drives the mediation SDK through a few flags that requests and SDK events keep in step.
 * Initialize sets up consent; StartMediation runs the id exchange, after which InitializeMediation
 * picks the key, starts the SDK if there is one, and attaches the house ads and analytics. Load
 * requests clear a loaded flag, handlers added in Subscribe set it, and the show methods read it.
 * Network and house interstitials share one deadline, which moves on when a network interstitial
 * closes. House-ad and analytics calls go to components that are null until the start has attached
 * them, and are dropped before then.
 */
#include "mediation/adloom.h"

#include "houseads/orvo_ads.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "kit/shared/singleton.h"
#include "mediation/al_analytics.h"
#include "mediation/al_privacy_consent.h"
#include "mediation/al_settings.h"
#include "mediation/mediation_id_replies.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/preference_store.h"
#include "platform/net/http_await.h"
#include "platform/net/log_excerpt.h"
#include "platform/services/ad_sdk.h"

namespace Quillmark::Adloom {
namespace {

using Shared::SharedUtils;

services::AdSdk& Sdk() {
    return engine::GetService<services::AdSdk>();
}

// SMART leaves the switch and shares the final return with any number that is not a member, for
// example 0, so an odd setting still gives a usable size.
services::AdBannerSize SdkBannerSize(BannerSizes size) {
    switch (size) {
        case BannerSizes::LARGE:
            return services::AdBannerSize::Large;
        case BannerSizes::RECTANGLE:
            return services::AdBannerSize::Rectangle;
        case BannerSizes::BANNER:
            return services::AdBannerSize::Banner;
        case BannerSizes::SMART:
            break;
    }
    return services::AdBannerSize::Smart;
}

// Every deadline is set and compared on this one clock. It counts real time, so slowing or
// freezing game time does not stretch the interval.
double Now() {
    return engine::Time::realtimeSinceStartup();
}

// Server text in a log line: a short excerpt, control characters escaped, secrets redacted.
std::string Excerpt(const std::string& text) {
    return net::LogExcerpt(text);
}

}  // namespace

// Recomputes before answering, because the flag may be as old as the last Update. Without a live
// controller the answer is false.
bool Adloom::CanShowAd() {
    Adloom* a = Instance.Get();
    if (!a) return false;
    a->RefreshCanShowAd();
    return a->canShowAd;
}

void Adloom::Awake() {
    // A duplicate controller leaves here, before it sets up a timer of its own.
    if (!Shared::KeepFirstInstance(Instance, this)) return;
    // The interval length is read once, here; a later change of TimerValue does not alter the
    // deadlines this controller sets.
    adTimer = ALSettings::Instance().TimerValue;
    if (ALSettings::IsAdTimerEnabled()) {
        canShowAd = false;
        // The first ad also has to wait a full interval: with a timer of 30 and Awake at second 2,
        // nothing is allowed before second 32.
        adDeadline_ = Now() + adTimer;
    } else {
        canShowAd = true;
    }
}

void Adloom::Update() {
    RefreshCanShowAd();
}

// canShowAd is derived from the deadline and is not counted down. With a deadline of 32 it is
// false at 31.9 and true from exactly 32 on. With the timer switched off ads are allowed at once,
// whatever the deadline says.
void Adloom::RefreshCanShowAd() {
    if (!ALSettings::IsAdTimerEnabled()) {
        canShowAd = true;
        return;
    }
    canShowAd = Now() >= adDeadline_;
}

// Works from the deadline alone and leaves canShowAd untouched. With a deadline of 32, second 20
// gives 12, and second 40 gives -8, which is returned as 0.
double Adloom::IntervalLeft() const {
    if (!ALSettings::IsAdTimerEnabled()) return 0;
    const double left = adDeadline_ - Now();
    return left > 0 ? left : 0;
}

// Starts a full new interval from now, replacing what was left of the old one. The flag is cleared
// at once so that it agrees with the new deadline before the next refresh.
void Adloom::ResetAdTimer() {
    if (!ALSettings::IsAdTimerEnabled()) return;
    canShowAd = false;
    adDeadline_ = Now() + adTimer;
}

void Adloom::Initialize() {
    // The consent component doubles as the "already done" mark. AdsManager calls this again for
    // each request made before the SDK has started, and those repeats must not attach a second
    // component.
    if (gameObject()->GetComponent<AL_PrivacyConsent>()) return;
    _Privacy = gameObject()->AddComponent<AL_PrivacyConsent>();
    _Privacy->InitializePrivacy();
}

void Adloom::StartMediation() {
    // One start at a time: a second call while the exchange runs, or after the SDK has started,
    // must not start it again or attach a second house-ad controller and analytics component.
    if (starting_ || IsInitialized) return;
    // Set before the routine starts, so a second call cannot slip in while the exchange is
    // waiting. InitializeMediation clears it at the end, which lets a start that found no key be
    // tried again, while IsInitialized blocks a repeat after success.
    starting_ = true;
    SharedUtils::ShowMessage_AL("Initializing Mediation!");
    StartCoroutine(FetchMediationData());
}

// The exchange can refresh the stored ids but is not a condition for starting. Only an answer of
// kind Ids changes the settings; a transport failure, a refusal, missing data or an unreadable
// answer is logged, and the start goes on with the keys already stored.
engine::Routine Adloom::FetchMediationData() {
    SharedUtils::ShowMessage_AL("Fetching mediation data from server !");
    const net::HttpClient::Fields fields{
        {"Signature", ALSettings::GetSignature()},
        {"ProjectId", std::to_string(SharedUtils::ProjectID.get())},
        {"Platform", Shared::ToString(ALSettings::GetPlatform())}};
    const net::HttpResult result = co_await net::FetchForm(
        Lumora::Settings::ServerSettings::Url("/al/fetchServerAdIds.php"), fields);
    if (!result.Succeeded()) {
        SharedUtils::ShowError_AL(result.error);
    } else {
        const MediationIdReply reply = ReadMediationIdReply(result.body);
        switch (reply.kind) {
            case MediationIdReply::Kind::Refused:
                SharedUtils::ShowError_AL(Excerpt(result.body));
                break;
            case MediationIdReply::Kind::NoData:
                SharedUtils::ShowError_AL(
                    "Mediation data is not available on the server for this project!");
                break;
            case MediationIdReply::Kind::Unreadable:
                // Nothing of an answer that cannot be read is applied: the keys stay.
                SharedUtils::ShowError_AL("The mediation data could not be read (" + reply.error +
                                          "): " + Excerpt(result.body));
                break;
            case MediationIdReply::Kind::Ids:
                // Has to come before InitializeMediation, which reads the key from these settings.
                ALSettings::SetMediationDataFromServer(reply.banners, reply.ids);
                SharedUtils::ShowMessage_AL("Mediation data fetched from server !");
                break;
        }
    }
    // Called on every outcome, not just on success: besides starting with the stored key, it is
    // what clears starting_. Returning early above would block every later StartMediation.
    InitializeMediation();
}

void Adloom::InitializeMediation() {
    // Google, Amazon and UDP share one key. A platform value outside these cases leaves MED_KEY as
    // it was, which is empty on a first start.
    switch (ALSettings::GetPlatform()) {
        case Shared::Platforms::Google:
        case Shared::Platforms::Amazon:
        case Shared::Platforms::UDP:
            MED_KEY = ALSettings::Instance().MEDKEY_Google;
            break;
        case Shared::Platforms::Apple:
            MED_KEY = ALSettings::Instance().MEDKEY_Apple;
            break;
    }
    // Without a key the SDK is left alone, but the house ads and analytics below still start.
    if (MED_KEY.empty()) {
        IsInitialized = false;
        SharedUtils::ShowError_AL("Mediation key is empty. Aborting initialization !");
    } else {
        // Set before the event so that listeners already see the controller as initialised. They
        // run before the SDK's Init call below, so they must not count on its having been made.
        IsInitialized = true;
        if (!OnMediationInitialized.Empty()) OnMediationInitialized.Invoke();
        // Only a stored 1 counts as consent. A missing entry reads as 2 and so means no consent.
        // The value is handed to the SDK before Init, so that it does not start without knowing
        // the choice.
        ConsentGiven = data::PreferenceStore::GetInt("ConsentGiven", 2) == 1;
        auto& sdk = Sdk();
        sdk.SetConsent(ConsentGiven);
        if (ALSettings::GetValidation()) sdk.ValidateIntegration();
        sdk.Init(MED_KEY);
        // The handlers are added before the first requests, so that the results of those loads can
        // set the loaded flags.
        Subscribe();
        RequestBanner();
        RequestInterstitial();
    }
    // A start after one without a key may find the key this time; the house ads and analytics it
    // started then are kept, never attached twice.
    SharedUtils::ShowMessage_AL("Initializing Crosspromo!");
    if (!_OrvoAds) {
        _OrvoAds = gameObject()->AddComponent<OrvoAds::OrvoAds>();
        _OrvoAds->Initialize();
    }
    StartAnalytics();
    starting_ = false;
}

void Adloom::StartAnalytics() {
    SharedUtils::ShowMessage_AL("Initializing Analytics !");
    if (_Analytics) return;
    _Analytics = gameObject()->AddComponent<AL_Analytics>();
    _Analytics->InitializeAnalytics();
}

void Adloom::Subscribe() {
    // Handlers are added once per controller. If they were added twice, every interstitial close
    // would request two new ones and every finished video would be reported twice.
    if (subscribed_) return;
    subscribed_ = true;
    auto& sdk = Sdk();
    sdk.BannerLoaded.Add(
        [this] {
            SharedUtils::ShowMessage_AL("Banner Loaded.");
            isBannerLoaded = true;
            // Keeps a freshly loaded banner out of sight until ShowBanner displays it. This is the
            // SDK's own call; the controller's HideBanner would destroy the banner and request
            // another, whose load would lead back here.
            Sdk().HideBanner();
            if (!OnBannerAdLoaded.Empty()) OnBannerAdLoaded.Invoke();
        },
        this);
    // isBannerLoaded is already false from the request. Nothing is requested again here; the next
    // availability check or ShowBanner does that.
    sdk.BannerLoadFailed.Add(
        [](const std::string& error) {
            SharedUtils::ShowMessage_AL("Banner Failed to load: " + Excerpt(error));
        },
        this);
    sdk.InterstitialReady.Add(
        [this] {
            SharedUtils::ShowMessage_AL("Interstitial Loaded.");
            isInterstitialLoaded = true;
        },
        this);
    sdk.InterstitialClosed.Add(
        [this] {
            // The interval runs from the close, not from the show, so time spent looking at the ad
            // does not count towards it. The next ad is loaded meanwhile.
            ResetAdTimer();
            RequestInterstitial();
        },
        this);
    // A show that fails leaves nothing loaded: load a new one, and the interval stays as it is.
    sdk.InterstitialShowFailed.Add(
        [this](const std::string& error) {
            SharedUtils::ShowMessage_AL("Interstitial failed to show: " + Excerpt(error));
            RequestInterstitial();
        },
        this);
    sdk.RewardedVideoAvailabilityChanged.Add(
        [this](bool available) {
            isRewardedVideoAvailable = available;
            SharedUtils::ShowMessage_AL("RewardedVideo Loaded.");
        },
        this);
    sdk.RewardedVideoRewarded.Add(
        [] {
            SharedUtils::ShowMessage_AL("RewardedVideo completed.");
            // ShowRewardedVideo returns nothing, so this event is how the rest of the game learns
            // that a video was completed.
            if (!OnRewardedVideoCompleted.Empty()) OnRewardedVideoCompleted.Invoke();
        },
        this);
    sdk.RewardedVideoShowFailed.Add(
        [](const std::string& error) {
            SharedUtils::ShowMessage_AL("RewardedVideo failed to show: " + Excerpt(error));
        },
        this);
}

// ---- banner ----------------------------------------------------------------------------------

void Adloom::RequestBanner() {
    // Cleared before the load call, so that a loaded event raised as early as during that call is
    // not overwritten.
    isBannerLoaded = false;
    SharedUtils::ShowMessage_AL("Requesting Banner.");
    Sdk().LoadBanner(SdkBannerSize(ALSettings::GetBannerSize()),
                     ALSettings::Instance().BannerPosition);
}

// Not a plain query: a false answer also requests a banner, so calling it repeatedly sends
// repeated requests.
bool Adloom::IsBannerAvailable() {
    if (isBannerLoaded) return true;
    RequestBanner();
    return false;
}

void Adloom::ShowBanner() {
    if (IsBannerAvailable()) {
        SharedUtils::ShowMessage_AL("Showing Banner.");
        Sdk().DisplayBanner();
    } else {
        RequestBanner();
    }
}

// The old banner is destroyed, not kept, and a replacement is requested at once for the next show.
// Until that has loaded, the banner counts as unavailable.
void Adloom::HideBanner() {
    SharedUtils::ShowMessage_AL("Destroying Banner.");
    Sdk().DestroyBanner();
    RequestBanner();
}

// ---- interstitial ----------------------------------------------------------------------------

void Adloom::RequestInterstitial() {
    // Cleared before loading for the same reason as in RequestBanner.
    isInterstitialLoaded = false;
    SharedUtils::ShowMessage_AL("Requesting Interstitial.");
    Sdk().LoadInterstitial();
}

// Like IsBannerAvailable, it requests a load whenever it answers false. It does not look at the
// interval.
bool Adloom::IsInterstitialAvailable() {
    if (isInterstitialLoaded) return true;
    RequestInterstitial();
    return false;
}

// True means that an interstitial was handed to the SDK; a failure to show it arrives later as an
// event. The interval is checked first, so a call that comes too early neither shows nor requests
// anything.
bool Adloom::ShowInterstitial() {
    RefreshCanShowAd();
    if (!canShowAd) {
        SharedUtils::ShowMessage_AL("Cannot show interstitial before 30 seconds !");
        return false;
    }
    if (isInterstitialLoaded) {
        SharedUtils::ShowMessage_AL("Showing Interstitial.");
        isInterstitialLoaded = false;  // shown once; the close (or a failed show) loads anew
        Sdk().ShowInterstitial();
        return true;
    }
    // The load serves a later call; this one shows nothing, even if the ad arrives a moment later.
    RequestInterstitial();
    return false;
}

// ---- rewarded video --------------------------------------------------------------------------

bool Adloom::IsRewardedVideoAvailable() {
    // IsInitialized is tested first, so the SDK is not asked before it has been started. The
    // answer comes from the SDK itself, not from a stored flag.
    return IsInitialized && Sdk().IsRewardedVideoAvailable();
}

void Adloom::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) return;
    SharedUtils::ShowMessage_AL("Showing RewardedVideo.");
    Sdk().ShowRewardedVideo();
}

void Adloom::OnApplicationPause(bool paused) {
    // Pauses that come before the SDK start are not passed on or remembered.
    if (IsInitialized) Sdk().OnApplicationPause(paused);
}

// ---- consent ---------------------------------------------------------------------------------

void Adloom::ShowConsentDialogue() {
    if (_Privacy) _Privacy->ShowConsent();
}

void Adloom::HideConsentDialogue() {
    if (_Privacy) _Privacy->HideConsent();
}

// ---- house ads -------------------------------------------------------------------------------

bool Adloom::IsCrossPromoInitialized() {
    // Needs both the attached component and its own flag, since attaching it does not yet mean
    // that it is ready.
    return _OrvoAds && _OrvoAds->isInitialized;
}

void Adloom::ShowCrosspromoIcon() {
    if (_OrvoAds) _OrvoAds->ShowIconAd();
}
void Adloom::HideCrosspromoIcon() {
    if (_OrvoAds) _OrvoAds->DestroyAd(Shared::AdTypes::ICON);
}
void Adloom::ShowCrosspromoBanner() {
    if (_OrvoAds) _OrvoAds->ShowBannerAd();
}
void Adloom::HideCrosspromoBanner() {
    if (_OrvoAds) _OrvoAds->DestroyAd(Shared::AdTypes::BANNER);
}

// Has the same refresh and deadline as ShowInterstitial, so a network ad that has just closed
// holds back house interstitials as well.
bool Adloom::CrosspromoIntervalOver() {
    RefreshCanShowAd();
    if (!canShowAd)
        SharedUtils::ShowMessage_AL("Cannot show crosspromo interstitial before 30 seconds !");
    return canShowAd;
}

bool Adloom::ShowCrosspromoInterstitial() {
    // The interval is tested first, so its message appears even when no house ad is ready. False
    // means that nothing was shown, which AdsManager uses to move on to its next choice.
    if (!CrosspromoIntervalOver() || !_OrvoAds || !_OrvoAds->isInterstitialAdReady) return false;
    _OrvoAds->ShowInterstitialAd();
    return true;
}

bool Adloom::ShowCrosspromoInterstitialVideo() {
    if (!CrosspromoIntervalOver() || !_OrvoAds || !_OrvoAds->isInterstitialVideoAdReady)
        return false;
    _OrvoAds->ShowInterstitialVideoAd();
    return true;
}

void Adloom::ShowCrosspromoVideo() {
    if (_OrvoAds) _OrvoAds->ShowVideoAd();
}
void Adloom::ShowCrosspromoVideoWithPosition(float PosX, float PosY) {
    if (_OrvoAds) _OrvoAds->ShowVideoWithPosition(PosX, PosY);
}
void Adloom::HideCrosspromoVideo() {
    if (_OrvoAds) _OrvoAds->DestroyAd(Shared::AdTypes::VIDEO);
}

bool Adloom::ShowCrosspromoNativeAd() {
    // Native ads need only be ready; unlike the interstitials, they are not held to the interval.
    if (!_OrvoAds || !_OrvoAds->isNativeAdReady) return false;
    _OrvoAds->ShowNativeAd();
    return true;
}
bool Adloom::ShowCrosspromoNativeAdWithPosition(float PosX, float PosY) {
    if (!_OrvoAds || !_OrvoAds->isNativeAdReady) return false;
    _OrvoAds->ShowNativeAdWithPosition(PosX, PosY);
    return true;
}
bool Adloom::ShowCrosspromoNativeVideoAd() {
    if (!_OrvoAds || !_OrvoAds->isNativeVideoAdReady) return false;
    _OrvoAds->ShowNativeVideoAd();
    return true;
}
bool Adloom::ShowCrosspromoNativeVideoAdWithPosition(float PosX, float PosY) {
    // The house-ad system has no positioned native video: the native ad takes the position.
    if (!_OrvoAds || !_OrvoAds->isNativeVideoAdReady) return false;
    _OrvoAds->ShowNativeAdWithPosition(PosX, PosY);
    return true;
}
void Adloom::HideCrosspromoNativeAd() {
    if (_OrvoAds) _OrvoAds->DestroyAd(Shared::AdTypes::NATIVE);
}
void Adloom::HideCrosspromoNativeVideoAd() {
    if (_OrvoAds) _OrvoAds->DestroyAd(Shared::AdTypes::NATIVEVIDEO);
}
void Adloom::DestroyCrossPromo(Shared::AdTypes adtype) {
    if (_OrvoAds) _OrvoAds->DestroyAd(adtype);
}

// ---- analytics -------------------------------------------------------------------------------

void Adloom::SceneLoadEvent(const std::string& LevelName) {
    // Events sent before StartAnalytics has attached the component are lost, not queued.
    if (_Analytics) _Analytics->SceneLoadEvent(LevelName);
}
void Adloom::SceneLoadEvent(const std::string& LevelName, int32_t LevelIndex) {
    if (_Analytics) _Analytics->SceneLoadEvent(LevelName, LevelIndex);
}
void Adloom::LevelFailedEvent(int32_t LevelIndex) {
    // The level events pass the index on as text, so level 7 is reported as "7".
    if (_Analytics) _Analytics->LevelFailedEvent(std::to_string(LevelIndex));
}
void Adloom::LevelStartEvent(int32_t LevelIndex) {
    if (_Analytics) _Analytics->LevelStartEvent(std::to_string(LevelIndex));
}
void Adloom::LevelWinEvent(int32_t LevelIndex) {
    if (_Analytics) _Analytics->LevelWinEvent(std::to_string(LevelIndex));
}
void Adloom::CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName) {
    if (_Analytics) _Analytics->CrossPromoAdDisplayed(adType, ApplicationName);
}
void Adloom::CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName) {
    if (_Analytics) _Analytics->CrossPromoAdClicked(adType, ApplicationName);
}

}  // namespace Quillmark::Adloom
