/*
 * Turns each call on the ad interface into a line of text and, where it matters, a change to the
 * status that the game can read back. Loads and shows are counted per format when they are
 * requested, whether or not the test later delivers a notification. Clearing the recorded calls
 * leaves the status and its counters as they were.
 */
#include "support/fake_ad_sdk.h"

#include <algorithm>

namespace testing_support {
namespace {

const char* SizeName(services::AdBannerSize size) {
    switch (size) {
        case services::AdBannerSize::Banner:
            return "Banner";
        case services::AdBannerSize::Large:
            return "Large";
        case services::AdBannerSize::Rectangle:
            return "Rectangle";
        case services::AdBannerSize::Smart:
            return "Smart";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// The format's enum value is the index into the status array.
services::AdFormatStatus& Format(services::AdSdkStatus& status, services::AdFormat format) {
    return status.formats[static_cast<int>(format)];
}

}  // namespace

void FakeAdSdk::SetConsent(bool consent) {
    status_.consent = consent;
    // The flag is written as a number, so true reads "SetConsent(1)".
    Record("SetConsent(" + std::to_string(consent) + ")");
}

void FakeAdSdk::ValidateIntegration() {
    status_.validated = true;
    Record("ValidateIntegration");
}

void FakeAdSdk::Init(const std::string& appKey) {
    status_.initialized = true;
    // Only the length is kept, which lets a test check that a key arrived without exposing it.
    status_.keyLength = appKey.size();
    Record("Init(len=" + std::to_string(appKey.size()) + ")");
}

void FakeAdSdk::LoadBanner(services::AdBannerSize size, int32_t position) {
    ++Format(status_, services::AdFormat::Banner).loads;
    Record(std::string("LoadBanner(") + SizeName(size) + "," + std::to_string(position) + ")");
}

void FakeAdSdk::DisplayBanner() {
    ++Format(status_, services::AdFormat::Banner).shows;
    Record("DisplayBanner");
}

void FakeAdSdk::HideBanner() {
    Record("HideBanner");
}

void FakeAdSdk::DestroyBanner() {
    Record("DestroyBanner");
}

void FakeAdSdk::LoadInterstitial() {
    ++Format(status_, services::AdFormat::Interstitial).loads;
    Record("LoadInterstitial");
}

void FakeAdSdk::ShowInterstitial() {
    ++Format(status_, services::AdFormat::Interstitial).shows;
    Record("ShowInterstitial");
}

bool FakeAdSdk::IsRewardedVideoAvailable() {
    // The query is recorded like any other call, so polling for a video shows up in the counts.
    Record("IsRewardedVideoAvailable");
    return rewardedVideoAvailable;
}

void FakeAdSdk::ShowRewardedVideo() {
    ++Format(status_, services::AdFormat::RewardedVideo).shows;
    Record("ShowRewardedVideo");
}

void FakeAdSdk::OnApplicationPause(bool paused) {
    status_.paused = paused;
    Record("OnApplicationPause(" + std::to_string(paused) + ")");
}

// The character after the name must be an opening bracket: "LoadBanner" counts
// "LoadBanner(Smart,2)", but "Show" does not count "ShowInterstitial". Text that already has a
// bracket must match in full.
int FakeAdSdk::Count(std::string_view call) const {
    const bool anyArguments = call.find('(') == std::string_view::npos;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
        if (c == call) return true;
        return anyArguments && c.size() > call.size() && c.compare(0, call.size(), call) == 0 &&
               c[call.size()] == '(';
    }));
}

}  // namespace testing_support
