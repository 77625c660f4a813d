#pragma once
// The ad-mediation SDK: consent, initialisation with an app key, a banner, interstitials and
// rewarded videos.
//
//   auto& sdk = engine::GetService<services::AdSdk>();
//   sdk.InterstitialClosed.Add([this] { ... }, this);
//   sdk.LoadInterstitial();
//
// Like the phone SDKs it stands for: one load in flight per format; every notification comes on
// a later frame on the main thread, never inside the call that caused it; a failed show is a
// notification, not silence. The desktop build has a simulated SDK that shows labelled test ads
// in the game (its tunables are a packaged settings asset); tests provide a scriptable fake.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace services {

enum class AdBannerSize : int32_t { Banner, Large, Rectangle, Smart };
// The SDK's banner positions, as the settings and the server give them.
inline constexpr int32_t kAdBannerTop = 1;
inline constexpr int32_t kAdBannerBottom = 2;

enum class AdFormat : int32_t { Banner, Interstitial, RewardedVideo };
inline constexpr int kAdFormatCount = 3;

// What a developer needs to see why no ad shows (the ads debugger reads it).
struct AdFormatStatus {
    enum class State { Idle, Loading, Loaded, Showing, Failed } state = State::Idle;
    std::string lastError;
    int loads = 0, shows = 0;
};
struct AdSdkStatus {
    bool initialized = false;
    bool consent = false;
    size_t keyLength = 0;  // never the key itself
    bool validated = false;
    bool paused = false;
    AdFormatStatus formats[kAdFormatCount];
};

class AdSdk {
  public:
    virtual ~AdSdk() = default;

    virtual void SetConsent(bool consent) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void Init(const std::string& appKey) = 0;

    virtual void LoadBanner(AdBannerSize size, int32_t position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void OnApplicationPause(bool paused) = 0;
    virtual AdSdkStatus Status() const = 0;

    engine::Event<> BannerLoaded;
    engine::Event<std::string> BannerLoadFailed;
    engine::Event<> InterstitialReady;
    engine::Event<std::string> InterstitialLoadFailed;
    engine::Event<std::string> InterstitialShowFailed;
    engine::Event<> InterstitialClosed;
    engine::Event<bool> RewardedVideoAvailabilityChanged;
    // The reward was earned: the video ran to its end.
    engine::Event<> RewardedVideoRewarded;
    // The video's screen closed, after its reward or without one (closed early).
    engine::Event<> RewardedVideoClosed;
    engine::Event<std::string> RewardedVideoShowFailed;

    // The simulated SDK (window and headless).
    static std::unique_ptr<AdSdk> CreateService(engine::Engine& engine);
};

}  // namespace services
