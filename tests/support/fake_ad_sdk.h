#pragma once
// A scriptable ad-mediation SDK. Put it in place with
//
//   auto& sdk = engine().services().Provide<services::AdSdk>(
//       std::make_unique<testing_support::FakeAdSdk>());
//
// It records every call in order, as text ("SetConsent(1)", "Init(len=12)",
// "LoadBanner(Smart,2)", "ShowInterstitial"), never the key itself. It answers nothing on its own:
// the test delivers each notification when it wants, as a later frame would
// (sdk.BannerLoaded(), sdk.InterstitialClosed(), sdk.BannerLoadFailed("no fill")), and scripts
// what the rewarded-video query gives.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_sdk.h"

namespace testing_support {

class FakeAdSdk : public services::AdSdk {
  public:
    void SetConsent(bool consent) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;

    void LoadBanner(services::AdBannerSize size, int32_t position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void LoadInterstitial() override;
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;

    void OnApplicationPause(bool paused) override;
    services::AdSdkStatus Status() const override { return status_; }

    // How often a call was made; a name without arguments counts every form ("LoadBanner").
    int Count(std::string_view call) const;
    // The calls since the last Clear.
    void Clear() { calls.clear(); }

    std::vector<std::string> calls;
    // What IsRewardedVideoAvailable answers.
    bool rewardedVideoAvailable = false;

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    services::AdSdkStatus status_;
};

}  // namespace testing_support
