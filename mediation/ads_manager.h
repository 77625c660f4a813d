#pragma once
// The facade through which the screens ask for ads, by placement: it honours the project's
// switches and the remove-ads purchase and picks a network interstitial, a house interstitial or
// the counted rotation between them.
#include "kit/shared/enums.h"

namespace Quillmark::Adloom {

class AdsManager {
  public:
    AdsManager() = delete;

    static bool IsALAvailable();
    static bool IsALInitialized();
    static bool ShowAds(Shared::PlacementNames placementName);
    static void ShowAdvertisement(Shared::PlacementNames placementName);
    static void ShowHouseAdvertisement(Shared::PlacementNames placementName);
    static void ShowHouseAdvertisementConditional(Shared::PlacementNames placementName);
    static void ShowBanner(Shared::PlacementNames placementName);
    static void HideBanner();
    static bool IsRewardVideoAvailable();
    static void HideCrosspromoIcon();
    static void HideCrosspromoVideo();
    static void ShowCrosspromoNativeAd();
    static void HideCrosspromoNativeAd();
    static void PermenantRemoveAds();
};

}  // namespace Quillmark::Adloom
