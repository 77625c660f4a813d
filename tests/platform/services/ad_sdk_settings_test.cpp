// The simulated ad SDK's packaged settings: the asset as shipped, and what a broken one gives.
#include "platform/core/resources_json.h"
#include "platform/services/ad_sdk_settings.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/data/json_mapper.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/simulated_ad_sdk.h"
#include "support/engine_fixture.h"

using namespace engine;
using services::AdSdkSettings;

namespace {

using AdSdkSettingsTest = testing_support::EngineTest;

// Counts over the whole captured log, which keeps growing during a test, so a caller that wants
// the warnings of one step subtracts an earlier count.
int Warnings(const CaptureSink& log) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.level == LogLevel::Warning;
    return n;
}

// Comparing the JSON forms covers each serialised field at once, and the failure message shows
// both records in full.
TEST_F(AdSdkSettingsTest, PackagedAssetHoldsTheDefaultsAndTheServiceUsesIt) {
    const AdSdkSettings loaded = AdSdkSettings::Load();
    EXPECT_EQ(Warnings(log()), 0);
    EXPECT_EQ(data::ToJson(loaded), data::ToJson(AdSdkSettings{}));
    // Every key of the record is in the asset, so the file documents them all.
    const auto asset = Resources::LoadJson(AdSdkSettings::kResourcePath);
    // The loop below dereferences the asset, so a failed load has to end the test here.
    ASSERT_TRUE(asset);
    const data::Json written = data::ToJson(AdSdkSettings{});
    for (const auto& [key, value] : written.items()) {
        ASSERT_TRUE(asset->json.contains(key)) << key;
        // Plain values have no inner keys. Nested records such as Banner are checked one level
        // further down.
        if (!value.is_object()) continue;
        for (const auto& [inner, unused] : value.items())
            EXPECT_TRUE(asset->json[key].contains(inner)) << key << "." << inner;
    }

    // With the registered service removed, GetService has to supply one itself. The cast then
    // checks that it is the simulated SDK, and the last comparison that it runs on the packaged
    // settings.
    engine().services().Remove<services::AdSdk>();
    auto* sdk = dynamic_cast<services::SimulatedAdSdk*>(&GetService<services::AdSdk>());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(data::ToJson(sdk->settings), data::ToJson(loaded));
}

TEST_F(AdSdkSettingsTest, BrokenAssetsFallBackOrClampWithAWarning) {
    struct Case {
        const char* name;
        const char* text;                            // nullptr: no asset at all
        std::function<void(AdSdkSettings&)> expect;  // applied to the defaults
        int warnings;
    };
    // One key of the wrong type discards the whole file: InterstitialSeconds 9 is valid, yet the
    // defaults are expected. Values out of range are corrected one by one with a warning each, so
    // four bad values give 4, while RewardedRetrySeconds 12 is kept. Keys left out of a partial
    // file keep their defaults silently.
    const Case cases[] = {
        {"missing", nullptr, [](AdSdkSettings&) {}, 1},
        {"not JSON", "{fill", [](AdSdkSettings&) {}, 1},
        {"a key of the wrong type", R"({"Banner": {"FillRate": "high"}, "InterstitialSeconds": 9})",
         [](AdSdkSettings&) {}, 1},
        {"out of range",
         R"({"Interstitial": {"FillRate": 7, "LatencySeconds": -1, "ExpirySeconds": 1e12},
             "RewardedVideoSeconds": 0, "RewardedRetrySeconds": 12})",
         [](AdSdkSettings& s) {
             s.Interstitial.FillRate = 1;
             s.Interstitial.LatencySeconds = 0;
             s.Interstitial.ExpirySeconds = 604800;
             s.RewardedVideoSeconds = 0.1f;
             s.RewardedRetrySeconds = 12;
         },
         4},
        {"partial", R"({"RewardedVideo": {"FillRate": 0.25}})",
         [](AdSdkSettings& s) { s.RewardedVideo.FillRate = 0.25f; }, 0},
    };
    testing_support::TempDir root;
    std::filesystem::create_directories(root / "Services");
    Resources::SetRoot(root.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same resource path, so without this a case could be answered from the
        // asset cached by the one before.
        Resources::ClearCache();
        const auto file = root / "Services/AdSdkSettings.json";
        std::filesystem::remove(file);
        if (c.text) testing_support::WriteText(file, c.text);
        const int before = Warnings(log());
        AdSdkSettings want;
        c.expect(want);
        EXPECT_EQ(data::ToJson(AdSdkSettings::Load()), data::ToJson(want));
        EXPECT_EQ(Warnings(log()) - before, c.warnings);
    }
    Resources::ClearCache();
}

TEST_F(AdSdkSettingsTest, ClampBringsScriptedValuesIntoRange) {
    AdSdkSettings s;
    // NaN compares false with every bound, so a plain below-or-above check would let it through.
    // Here it must become 1 and be reported like the others.
    s.Banner.FillRate = std::numeric_limits<float>::quiet_NaN();
    s.Banner.LoadFailureRate = -3;
    s.Interstitial.ShowFailureRate = 2;
    s.InterstitialSeconds = std::numeric_limits<float>::infinity();
    const auto changed = s.Clamp();
    EXPECT_THAT(changed, testing::UnorderedElementsAre("Banner.FillRate", "Banner.LoadFailureRate",
                                                       "Interstitial.ShowFailureRate",
                                                       "InterstitialSeconds"));
    EXPECT_EQ(s.Banner.FillRate, 1);
    EXPECT_EQ(s.Banner.LoadFailureRate, 0);
    EXPECT_EQ(s.Interstitial.ShowFailureRate, 1);
    EXPECT_EQ(s.InterstitialSeconds, 120);
    // A second pass must report nothing, which shows that each replacement value lies within its
    // own range.
    EXPECT_TRUE(s.Clamp().empty()) << "clamped values stay";
}

}  // namespace
