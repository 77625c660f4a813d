#pragma once
// The mediation wrapper's settings asset, packaged at "Quillmark/Adloom/ALSettings": the developer
// signature, brand and platform of the build, the interstitial interval, the mediation SDK's app
// keys and the other networks' ids per platform, the banner values and the house-ad format
// switches. The mediation-id exchange changes the run's copy in memory only; every run starts
// from the packaged values.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/shared/enums.h"
#include "mediation/ad_ids.h"

namespace Quillmark::Adloom {

using Shared::Brands;
using Shared::Platforms;

class ALSettings {
  public:
    static constexpr const char* kResourcePath = "Quillmark/Adloom/ALSettings";
    static constexpr const char* ALSettingsAssetName = "ALSettings";
    static constexpr const char* ALSettingsPath = "Resources/Quillmark/Adloom";
    static constexpr const char* ALSettingsAssetExtension = ".asset";

    bool EnablePlugin = false;
    std::string UserSignature;
    std::string BundleIdentifier;
    Brands Brand = Brands::Ambercrest;
    Platforms Platform = Platforms::Google;
    bool EnableTimer = true;
    float TimerValue = 20.0f;
    std::string MEDKEY_Google;
    std::string MEDKEY_Amazon;
    std::string MEDKEY_Apple;
    AdMobIDs AdmobIDs_Google;
    AdMobIDs AdmobIDs_Amazon;
    AdMobIDs AdmobIDs_Apple;
    std::string Facebook_AppID;
    std::string FramePlay_GameID;
    std::string FramePlay_APIKey;
    AnalyticsIDs AnalyticsIDs_Google;
    AnalyticsIDs AnalyticsIDs_Amazon;
    AnalyticsIDs AnalyticsIDs_Apple;
    AdIds Google_IDs;
    AdIds Amazon_IDs;
    AdIds Apple_IDs;
    BannerData banner_Google;
    BannerData banner_Apple;
    BannerData banner_Amazon;
    std::string error;
    std::vector<std::string> SKAdNetworkIDs;
    BannerSizes BannerSize = BannerSizes::SMART;
    int32_t BannerPosition = kBannerPositionBottom;
    bool enableIconAd = false;
    bool enableBannerAd = false;
    bool enableInterstitialAd = true;
    bool enableIntersitialVideoAd = true;
    bool enableVideoAd = true;
    bool enableNativeAd = true;
    bool enableNativeVideoAd = true;
    bool Logs = false;
    bool Validation = false;

    // The asset's keys. The exchange's records and the authoring tool's error are not authored.
    template <class V>
    void Fields(V& v) {
        v("EnablePlugin", EnablePlugin);
        v("UserSignature", UserSignature);
        v("BundleIdentifier", BundleIdentifier);
        v("Brand", Brand);
        v("Platform", Platform);
        v("EnableTimer", EnableTimer);
        v("TimerValue", TimerValue);
        v("MEDKEY_Google", MEDKEY_Google);
        v("MEDKEY_Amazon", MEDKEY_Amazon);
        v("MEDKEY_Apple", MEDKEY_Apple);
        v("AdmobIDs_Google", AdmobIDs_Google);
        v("AdmobIDs_Amazon", AdmobIDs_Amazon);
        v("AdmobIDs_Apple", AdmobIDs_Apple);
        v("Facebook_AppID", Facebook_AppID);
        v("FramePlay_GameID", FramePlay_GameID);
        v("FramePlay_APIKey", FramePlay_APIKey);
        v("AnalyticsIDs_Google", AnalyticsIDs_Google);
        v("AnalyticsIDs_Amazon", AnalyticsIDs_Amazon);
        v("AnalyticsIDs_Apple", AnalyticsIDs_Apple);
        v("SKAdNetworkIDs", SKAdNetworkIDs);
        v("BannerSize", BannerSize);
        v("BannerPosition", BannerPosition);
        v("enableIconAd", enableIconAd);
        v("enableBannerAd", enableBannerAd);
        v("enableInterstitialAd", enableInterstitialAd);
        v("enableIntersitialVideoAd", enableIntersitialVideoAd);
        v("enableVideoAd", enableVideoAd);
        v("enableNativeAd", enableNativeAd);
        v("enableNativeVideoAd", enableNativeVideoAd);
        v("Logs", Logs);
        v("Validation", Validation);
    }

    // The run's instance, loaded from the packaged asset on first use (the defaults, silently,
    // when there is none; the defaults and a warning when it is not a settings record).
    static ALSettings& Instance();
    // Back to the packaged values (tests, and a settings asset replaced on disk).
    static void ResetInstance();

    static std::string GetSignature();
    static Platforms GetPlatform();
    static bool IsAdTimerEnabled();
    static bool GetValidation();
    static BannerSizes GetBannerSize();
    static bool EnableIconAd();
    static bool EnableBannerAd();
    static bool EnableInterstitialAd();
    static bool EnableIntersitialVideoAd();
    static bool EnableVideoAd();
    static bool EnableNativeAd();
    static bool EnableNativeVideoAd();
    static Brands GetBrand();
    static float GetAdTimer();
    static std::string GetMediationKey_Google();
    static std::string GetMediationKey_Apple();
    static std::string GetFacebookKey();
    static bool GetLogs();
    static int32_t GetBannerPosition();
    static std::string GetAdmobAppID();
    static void SetBrand(Brands brand);
    static void SetPlatform(Platforms platform);
    static void OverrideMediationKeys(const std::vector<Shared::MediationData>& data);
    static void SetBuildTimeParameters(const std::string& signature, Platforms platform,
                                       const std::string& buildStage);

    // Applies the exchange's answer: the banner values and the ids per platform.
    static void SetMediationDataFromServer(const std::vector<BannerData>& bannerData,
                                           const std::vector<AdIdData>& adIdData);
    static void SetMediationIDs();
    static void SetBannerValues();

    // Authoring tool. The running game never calls these; the first three do nothing here.
    void TogglePluginState() {}
    void SetScriptDefineSymbols(const std::string&, bool) {}
    void FetchMediationDataFromServer(bool) {}
    bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;
    bool ValidateBrand(Brands brand, std::string& errorMessage) const;
    bool CanGetIDs();
    bool CanSyncMediationKey() const;
};

}  // namespace Quillmark::Adloom
