#pragma once
// The mediation controller: the one component that talks to the ad-mediation SDK. It loads,
// shows, hides and destroys the network banner, loads and shows interstitials with a minimum
// interval between them (house interstitials too), shows rewarded videos, and starts, in order,
// the privacy consent, the mediation-id exchange, the SDK, the house ads and analytics. It lives
// on the persistent "Coinwright" object and publishes itself as Instance.
//
// Screens ask for network ads through AdsManager, not here.
#include <string>

#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

namespace Quillmark::Adloom {

class AL_PrivacyConsent;
class AL_Analytics;

class Adloom : public engine::Behaviour {
  public:
    // The live controller, or empty. Every user checks it: no controller means "not available".
    static inline engine::Ref<Adloom> Instance;
    static inline engine::Event<> OnMediationInitialized;
    static inline engine::Event<> OnBannerAdLoaded;
    static inline engine::Event<> OnRewardedVideoCompleted;

    bool IsInitialized = false;
    bool ConsentGiven = false;
    OrvoAds::OrvoAds* _OrvoAds = nullptr;

    static bool CanShowAd();

    void Initialize();
    void StartMediation();
    engine::Routine FetchMediationData();
    void ResetAdTimer();

    void RequestBanner();
    bool IsBannerAvailable();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    bool IsInterstitialAvailable();
    bool ShowInterstitial();
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo();

    void ShowConsentDialogue();
    void HideConsentDialogue();

    bool IsCrossPromoInitialized();
    void ShowCrosspromoIcon();
    void HideCrosspromoIcon();
    void ShowCrosspromoBanner();
    void HideCrosspromoBanner();
    bool ShowCrosspromoInterstitial();
    bool ShowCrosspromoInterstitialVideo();
    void ShowCrosspromoVideo();
    void ShowCrosspromoVideoWithPosition(float PosX, float PosY);
    void HideCrosspromoVideo();
    bool ShowCrosspromoNativeAd();
    bool ShowCrosspromoNativeAdWithPosition(float PosX, float PosY);
    bool ShowCrosspromoNativeVideoAd();
    bool ShowCrosspromoNativeVideoAdWithPosition(float PosX, float PosY);
    void HideCrosspromoNativeAd();
    void HideCrosspromoNativeVideoAd();
    void DestroyCrossPromo(Shared::AdTypes adtype);

    void SceneLoadEvent(const std::string& LevelName);
    void SceneLoadEvent(const std::string& LevelName, int32_t LevelIndex);
    void LevelFailedEvent(int32_t LevelIndex);
    void LevelStartEvent(int32_t LevelIndex);
    void LevelWinEvent(int32_t LevelIndex);
    void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
    void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Seconds of real time until interstitials are allowed again (0 when they are).
    double IntervalLeft() const;
    // The mediation start has begun (the exchange or the SDK start is under way or done).
    bool MediationStarting() const { return starting_; }

  private:
    void InitializeMediation();
    void StartAnalytics();
    void RefreshCanShowAd();
    // The house full-screen ads keep to the network interstitials' interval; says so when not.
    bool CrosspromoIntervalOver();
    void Subscribe();

    bool isBannerLoaded = false;
    bool isInterstitialLoaded = false;
    bool isRewardedVideoAvailable = false;
    std::string MED_KEY;
    float adTimer = 0;
    bool canShowAd = false;
    AL_PrivacyConsent* _Privacy = nullptr;
    AL_Analytics* _Analytics = nullptr;

    // The interval is a deadline in real time, so an older timer can never reopen it early.
    double adDeadline_ = 0;
    bool starting_ = false;
    bool subscribed_ = false;
};

}  // namespace Quillmark::Adloom
