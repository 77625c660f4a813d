/*
 * Reads the simulated ad SDK's settings and forces each number into a usable range. Load maps the
 * packaged JSON onto a record that starts with the defaults, then runs Clamp and logs each key it
 * changed. A missing or unreadable asset ends in a warning and the defaults, so the caller always
 * gets a usable record.
 */
#include "platform/services/ad_sdk_settings.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/resources_json.h"
#include "platform/data/json_mapper.h"

namespace services {
namespace {

// Clamps `value` into [lo, hi]; NaN takes `fallback`. Records `key` when it changed.
void Bound(float& value, float lo, float hi, float fallback, const std::string& key,
           std::vector<std::string>& changed) {
    float v = value;
    // NaN is tested first because it compares false with both bounds and would otherwise pass
    // through. Infinities need no case of their own: they land on the nearer bound.
    if (std::isnan(v))
        v = fallback;
    else if (v < lo)
        v = lo;
    else if (v > hi)
        v = hi;
    if (v != value) {  // NaN differs from everything
        value = v;
        changed.push_back(key);
    }
}

void BoundFormat(AdFormatSettings& f, const AdFormatSettings& d, const std::string& name,
                 std::vector<std::string>& changed) {
    // Here d holds the defaults, used only to replace NaN. A Banner fill rate of 1.5 becomes 1 and
    // is recorded as "Banner.FillRate".
    Bound(f.FillRate, 0, 1, d.FillRate, name + ".FillRate", changed);
    Bound(f.LatencySeconds, 0, 60, d.LatencySeconds, name + ".LatencySeconds", changed);
    Bound(f.LoadFailureRate, 0, 1, d.LoadFailureRate, name + ".LoadFailureRate", changed);
    Bound(f.ShowFailureRate, 0, 1, d.ShowFailureRate, name + ".ShowFailureRate", changed);
    // A week: far beyond any run, and far from overflowing a timestamp.
    Bound(f.ExpirySeconds, 0, 604800, d.ExpirySeconds, name + ".ExpirySeconds", changed);
}

}  // namespace

std::vector<std::string> AdSdkSettings::Clamp() {
    // A fresh record supplies the defaults, so they are written down only in the member
    // initialisers.
    const AdSdkSettings d;
    std::vector<std::string> changed;
    BoundFormat(Banner, d.Banner, "Banner", changed);
    BoundFormat(Interstitial, d.Interstitial, "Interstitial", changed);
    BoundFormat(RewardedVideo, d.RewardedVideo, "RewardedVideo", changed);
    // Never zero: an ad that ends in the frame it opens could not be seen, nor closed early.
    Bound(InterstitialSeconds, 0.1f, 120, d.InterstitialSeconds, "InterstitialSeconds", changed);
    Bound(RewardedVideoSeconds, 0.1f, 120, d.RewardedVideoSeconds, "RewardedVideoSeconds", changed);
    Bound(RewardedRetrySeconds, 0.1f, 3600, d.RewardedRetrySeconds, "RewardedRetrySeconds",
          changed);
    return changed;
}

AdSdkSettings AdSdkSettings::Load() {
    AdSdkSettings settings;
    std::string error;
    const auto asset = engine::Resources::LoadJson(kResourcePath, &error);
    if (!asset) {
        engine::Log::Warning(std::string("AdSdk: no settings at ") + kResourcePath +
                             (error.empty() ? "" : " (" + error + ")") + "; using the defaults");
        return settings;
    }
    if (!data::FromJson(asset->json, settings, &error)) {
        engine::Log::Warning(std::string("AdSdk: settings at ") + kResourcePath + " unreadable (" +
                             error + "); using the defaults");
        // Returns a new record rather than settings, which the failed mapping may have partly
        // filled.
        return AdSdkSettings{};
    }
    for (const std::string& key : settings.Clamp())
        engine::Log::Warning("AdSdk: setting " + key + " out of range; clamped");
    return settings;
}

}  // namespace services
