#pragma once
// The tunables of the simulated ad SDK, packaged at "Services/AdSdkSettings": how often each
// format fills, how long a load takes, how often loads and shows fail, how long a loaded ad
// stays fresh, and how long the full-screen ads run. All times are seconds of real time.
#include <string>
#include <vector>

namespace services {

struct AdFormatSettings {
    float FillRate = 1.f;          // chance that a load brings an ad; otherwise "No fill"
    float LatencySeconds = 0.5f;   // from the load call to its answer
    float LoadFailureRate = 0.f;   // chance that a load fails outright ("Network error")
    float ShowFailureRate = 0.f;   // chance that a show fails (full-screen formats)
    float ExpirySeconds = 3600.f;  // a loaded ad older than this fails to show (full-screen)

    template <class V>
    void Fields(V& v) {
        v("FillRate", FillRate);
        v("LatencySeconds", LatencySeconds);
        v("LoadFailureRate", LoadFailureRate);
        v("ShowFailureRate", ShowFailureRate);
        v("ExpirySeconds", ExpirySeconds);
    }
};

struct AdSdkSettings {
    static constexpr const char* kResourcePath = "Services/AdSdkSettings";

    AdFormatSettings Banner;
    AdFormatSettings Interstitial;
    AdFormatSettings RewardedVideo;
    // Headless runs close an interstitial by themselves after this long.
    float InterstitialSeconds = 3.f;
    // A rewarded video earns its reward when it has played this long.
    float RewardedVideoSeconds = 5.f;
    // After a failed rewarded load the SDK tries again by itself this much later.
    float RewardedRetrySeconds = 30.f;

    template <class V>
    void Fields(V& v) {
        v("Banner", Banner);
        v("Interstitial", Interstitial);
        v("RewardedVideo", RewardedVideo);
        v("InterstitialSeconds", InterstitialSeconds);
        v("RewardedVideoSeconds", RewardedVideoSeconds);
        v("RewardedRetrySeconds", RewardedRetrySeconds);
    }

    // The packaged asset; the defaults, with a warning, when it is missing or not a settings
    // record. Out-of-range values are clamped, each with a warning.
    static AdSdkSettings Load();

    // Every value brought into its range (rates 0..1, times within sensible bounds; a value that
    // is not a number takes its default). Returns the keys that had to change.
    std::vector<std::string> Clamp();
};

}  // namespace services
