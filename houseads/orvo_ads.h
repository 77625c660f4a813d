#pragma once
// The house-ad controller as the mediation controller reaches it. The house-ad system proper
// (catalogue, creative cache, rotation, views) is not in this build yet: this placeholder answers
// that no house ad is ready and shows nothing, so every caller takes its network path. The
// flags and operations carry the names the full controller keeps.
#include "kit/shared/enums.h"
#include "platform/core/component.h"

namespace Quillmark::OrvoAds {

class OrvoAds : public engine::Behaviour {
  public:
    bool isIconAdReady = false;
    bool isBannerAdReady = false;
    bool isInterstitialAdReady = false;
    bool isInterstitialVideoAdReady = false;
    bool isVideoAdReady = false;
    bool isNativeAdReady = false;
    bool isNativeVideoAdReady = false;
    bool isInitialized = false;

    // Placeholder: says once that house ads are not available; nothing becomes ready.
    void Initialize();
    void ShowIconAd() {}
    void ShowBannerAd() {}
    void ShowInterstitialAd() {}
    void ShowInterstitialVideoAd() {}
    void ShowVideoAd() {}
    void ShowVideoWithPosition(float, float) {}
    void ShowNativeAd() {}
    void ShowNativeAdWithPosition(float, float) {}
    void ShowNativeVideoAd() {}
    void DestroyAd(Shared::AdTypes) {}
};

}  // namespace Quillmark::OrvoAds
