#pragma once
// The desktop stand-in for the ad-mediation SDK: it serves labelled test ads drawn in the game,
// with the fill rate, latency, failures and expiry of its settings (ad_sdk_settings.h).
//
// - Nothing works before Init with a non-empty key: loads and shows fail with a notification.
// - One load in flight per format; a load while one is in flight is ignored. A loaded
//   interstitial answers a further load with ready again, unless it has expired.
// - The banner loads hidden; DisplayBanner shows it, HideBanner hides it, DestroyBanner removes
//   it (and drops a load in flight).
// - A full-screen ad is used up by its show: a new load is needed. The rewarded video loads by
//   itself after Init and after each show, and retries a while after a failed load; its
//   availability is reported whenever it changes. A loaded ad that has expired still counts as
//   loaded until a show finds it out, as with the phone SDKs.
// - The rewarded video earns its reward only when it has played to the end; its close button
//   closes it early without one. Headless runs close a full-screen ad by themselves (an
//   interstitial after InterstitialSeconds, a rewarded video when it has earned its reward).
// - OnApplicationPause(true) holds the countdowns of the ad on screen.
//
// Chance comes from a generator of its own, seeded from the engine's seed, so a run's ads follow
// its seed without disturbing the game's random numbers.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/ad_sdk_settings.h"
#include "platform/services/main_thread_calls.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace services {

class SimulatedAdSdk : public AdSdk {
  public:
    // Reads the packaged settings.
    explicit SimulatedAdSdk(engine::Engine& engine);
    SimulatedAdSdk(engine::Engine& engine, AdSdkSettings settings);
    ~SimulatedAdSdk() override;

    void SetConsent(bool consent) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;

    void LoadBanner(AdBannerSize size, int32_t position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void LoadInterstitial() override;
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;

    void OnApplicationPause(bool paused) override;
    AdSdkStatus Status() const override;

    // Read at every load and show, so a test may change them at any time (values out of range
    // are clamped when used).
    AdSdkSettings settings;
    // Restarts the generator behind fill and failures.
    void Seed(uint64_t seed) { random_ = seed; }

    // The banner's root canvas and rectangle (nullptr when there is none), the full-screen ad on
    // screen and its close button.
    engine::GameObject* bannerView() const { return banner_.root.Get(); }
    engine::GameObject* bannerStrip() const { return banner_.strip.Get(); }
    engine::GameObject* fullScreenView() const { return screen_.root.Get(); }
    engine::ui::Button* closeButton() const { return screen_.close.Get(); }
    // The rewarded video's remaining seconds as shown, or "" when none is playing.
    std::string countdownText() const;

  private:
    enum class Load { Idle, Loading, Loaded, Failed };
    struct Slot {
        Load load = Load::Idle;
        uint64_t ticket = 0;  // identifies the load in flight; a newer one outdates it
        double answerAt = 0;  // loading: when the answer is due (real time)
        bool posted = false;  // loading: the answer is on its way
        bool fills = false;   // loading: the answer it will give
        std::string error;    // loading: the failure it will report
        double loadedAt = 0;  // loaded: when it arrived
        std::string lastError;
        int loads = 0, shows = 0;
    };
    struct Banner {
        engine::Ref<engine::GameObject> root, strip;
        AdBannerSize size = AdBannerSize::Banner;
        int32_t position = kAdBannerBottom;
        bool visible = false;
    };
    struct Screen {
        AdFormat format = AdFormat::Interstitial;
        bool open = false;
        double played = 0;  // seconds of real time on screen, held while paused
        bool rewarded = false;
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Button> close;
        engine::Ref<engine::ui::Text> countdown;
        engine::Ref<engine::ui::Image> progress;
    };

    Slot& slot(AdFormat f) { return slots_[static_cast<int>(f)]; }
    const Slot& slot(AdFormat f) const { return slots_[static_cast<int>(f)]; }
    static const AdFormatSettings& FormatSettings(const AdSdkSettings& s, AdFormat f);
    AdSdkSettings Effective() const;
    double Now() const;
    bool Chance(float probability);

    // Starts a load; false when one is in flight already (the call is then ignored).
    bool StartLoad(AdFormat format);
    void Answer(AdFormat format, uint64_t ticket);
    void Loaded(AdFormat format);
    void LoadFailed(AdFormat format, const std::string& error);
    // Checks a loaded full-screen ad before it shows; false (with the failure notified and the
    // ad dropped) when it cannot.
    bool ReadyToShow(AdFormat format);
    void ShowFailed(AdFormat format, const std::string& error);
    void Open(AdFormat format);
    void Close();
    // Tells the rewarded video's availability on a later frame, if it changed by then.
    void ReportAvailability();
    void LoadRewardedLater(double delay);

    void Tick();
    void TickScreen(double dt);
    void UpdateCountdown();
    void KeepPressable();
    void DropBannerView();

    engine::Engine& engine_;
    MainThreadCalls later_;
    uint64_t random_ = 0;
    bool initialized_ = false, consent_ = false, validated_ = false, paused_ = false;
    size_t keyLength_ = 0;
    Slot slots_[kAdFormatCount];
    uint64_t nextTicket_ = 0;
    Banner banner_;
    Screen screen_;
    bool rewardedAvailable_ = false;  // as last reported
    double rewardedRetryAt_ = -1;     // a pending automatic rewarded load, or < 0
    engine::SystemHook tick_;
};

}  // namespace services
