/*
 * Declares the settings record, the mapping between its members and the asset's keys, and the
 * static calls the kit reads it through. A member starts with the default written beside it,
 * Fields lets the JSON mapper overwrite it, and the static getters then read the shared instance.
 * Server answers come in through the Override calls, and OverrideSharedData passes the relevant
 * part on to SharedUtils.
 */
#pragma once
// The kit's settings asset: one read-only record per game, packaged with it at
// "Quillmark/Lumora/LumoSettings". The server's answers change it in memory only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/settings/project_info.h"
#include "platform/core/resources.h"

namespace Quillmark::Lumora::Settings {

using Shared::Orientation;
using Shared::Platforms;
using Shared::Stage;

using PlacementList = std::vector<AdPlacements>;

// Copying a record is shallow in part: the platform records and the placement list are shared
// pointers, so both copies see a change made through either.
class LumoSettings {
  public:
    static constexpr const char* kResourcePath = "Quillmark/Lumora/LumoSettings";

    Stage ProjectStage = Stage::TESTING;
    std::string UserSignature;
    int32_t ProjectID = 0;
    // Selects which of the four project records is in force, and which store's links GetRateUsURL
    // and GetMoreGamesURL return.
    Platforms Platform = Platforms::Google;
    Orientation ProjectOrientation = Orientation::Landscape;
    // These four are null until the asset or an authoring call fills them; GetProjectInfoExplicit
    // covers the null case for readers.
    std::shared_ptr<ProjectInfo> ProjectData_Google;
    std::shared_ptr<ProjectInfo> ProjectData_Apple;
    std::shared_ptr<ProjectInfo> ProjectData_Amazon;
    std::shared_ptr<ProjectInfo> ProjectData_UDP;
    std::string AppleID;
    std::string PublicKey;
    // Image and video assets are named by their resource path; an empty path is none.
    std::string Icon;
    bool EnableAdvertisements = false;
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;
    // The member has the same name as its type, so inside this class the bare name means the
    // member and the type must be written as Shared::CampaignType.
    Shared::CampaignType CampaignType = Shared::CampaignType::LocalCampaign;
    Shared::CampaignType ReceiveUniversalAds = Shared::CampaignType::UniversalCampaign;
    bool EnableLogs = false;
    // The getters return this text as it stands, so a link that was not supplied arrives as "Not
    // Fetched", not as an empty string or an empty optional.
    std::string RateUs_Google = "Not Fetched";
    std::string RateUs_Amazon = "Not Fetched";
    std::string RateUs_Apple = "Not Fetched";
    std::string MoreGames_Google = "Not Fetched";
    std::string MoreGames_Amazon = "Not Fetched";
    std::string MoreGames_Apple = "Not Fetched";
    std::string SocialMedia_Facebook = "Not Fetched";
    std::string SocialMedia_Instagram = "Not Fetched";
    std::string SocialMedia_Youtube = "Not Fetched";
    std::string PromoText_1;
    std::string PromoText_2;
    std::string PromoText_3;
    std::vector<std::string> InterstitialAds;
    std::vector<std::string> InterstitialVideoAds;
    std::vector<std::string> VideoAds;
    bool EnableInApps = false;
    std::string RemoveAdsId;
    std::string UnlockLevelsId;
    std::string UnlockPlayersId;
    bool FadeTransition = true;
    float FadeSpeed = 1.5f;
    float DefaultTimeScale = 1.0f;
    // Above zero, so game time under this scale creeps on instead of stopping: 100 real seconds
    // make one game second.
    float PauseTimeScale = 0.01f;
    bool LockLevels = true;
    int32_t PlayableLevels = 10;
    bool LockPlayers = true;
    int32_t TotalPlayers = 3;
    // Starts as an empty list, but OverridePlacements can set it to null, so code that reads it
    // directly must check.
    std::shared_ptr<PlacementList> AdPlacement = std::make_shared<PlacementList>();

    // Pairs each member with its key in the asset. The key strings are part of the asset's format:
    // renaming one cuts existing assets off from that member, and a new member without a line here
    // would keep its default whatever the asset says. Members are passed by reference so that a
    // visitor can write to them.
    template <class V>
    void Fields(V& v) {
        v("ProjectStage", ProjectStage);
        v("UserSignature", UserSignature);
        v("ProjectID", ProjectID);
        v("Platform", Platform);
        v("ProjectOrientation", ProjectOrientation);
        v("ProjectData_Google", ProjectData_Google);
        v("ProjectData_Apple", ProjectData_Apple);
        v("ProjectData_Amazon", ProjectData_Amazon);
        v("ProjectData_UDP", ProjectData_UDP);
        v("AppleID", AppleID);
        v("PublicKey", PublicKey);
        v("Icon", Icon);
        v("EnableAdvertisements", EnableAdvertisements);
        v("EnableTestAds", EnableTestAds);
        v("EnableCrossPromo", EnableCrossPromo);
        v("CampaignType", CampaignType);
        v("ReceiveUniversalAds", ReceiveUniversalAds);
        v("EnableLogs", EnableLogs);
        v("RateUs_Google", RateUs_Google);
        v("RateUs_Amazon", RateUs_Amazon);
        v("RateUs_Apple", RateUs_Apple);
        v("MoreGames_Google", MoreGames_Google);
        v("MoreGames_Amazon", MoreGames_Amazon);
        v("MoreGames_Apple", MoreGames_Apple);
        v("SocialMedia_Facebook", SocialMedia_Facebook);
        v("SocialMedia_Instagram", SocialMedia_Instagram);
        v("SocialMedia_Youtube", SocialMedia_Youtube);
        v("PromoText_1", PromoText_1);
        v("PromoText_2", PromoText_2);
        v("PromoText_3", PromoText_3);
        v("InterstitialAds", InterstitialAds);
        v("InterstitialVideoAds", InterstitialVideoAds);
        v("VideoAds", VideoAds);
        v("EnableInApps", EnableInApps);
        v("RemoveAdsId", RemoveAdsId);
        v("UnlockLevelsId", UnlockLevelsId);
        v("UnlockPlayersId", UnlockPlayersId);
        v("FadeTransition", FadeTransition);
        v("FadeSpeed", FadeSpeed);
        v("DefaultTimeScale", DefaultTimeScale);
        v("PauseTimeScale", PauseTimeScale);
        v("LockLevels", LockLevels);
        v("PlayableLevels", PlayableLevels);
        v("LockPlayers", LockPlayers);
        v("TotalPlayers", TotalPlayers);
        v("AdPlacement", AdPlacement);
    }

    // The shared instance, loaded from the packaged asset on first use (defaults when the asset
    // is missing; defaults and a log line when it is not a valid settings record).
    static LumoSettings& Instance();
    // Drops the shared instance so the next use loads again (tests, a changed resources root).
    static void ResetInstance();

    // The getters look at the shared instance on each call, so an answer can differ before and
    // after a server override, and the first call may load the asset. Strings are returned as
    // copies and outlive ResetInstance.
    static Stage GetProjectStage();
    static std::string GetSignature();
    static int32_t GetProjectID();
    static Platforms GetPlatform();
    static Brands GetBrand();
    static std::shared_ptr<const engine::ImageAsset> GetBrandLogo();
    static std::shared_ptr<ProjectInfo> GetProjectInfo();
    static std::shared_ptr<ProjectInfo> GetProjectInfoExplicit(Platforms platform);
    static bool IsAdvertisementsEnabled();
    static bool IsCrossPromoEnabled();
    static bool IsInAppsEnabled();
    static std::string GetRemoveAdsId();
    static std::string GetUnlockLevelsId();
    static std::string GetUnlockPlayersId();
    static bool EnableFadeTransition();
    static float GetFadeSpeed();
    static float GetDefaultTimeScale();
    static float GetPauseTimeScale();
    static int32_t GetPlayableLevels();
    static int32_t GetTotalPlayers();
    static bool GetLockLevels();
    static bool GetLockPlayers();
    static std::optional<std::string> GetRateUsURL();
    // Empty for UDP as well as for an unknown platform, so the caller must test the result before
    // using it.
    static std::optional<std::string> GetMoreGamesURL();
    static std::string GetFacebookURL();
    static std::string GetInstagramURL();
    static std::string GetYoutubeURL();
    // A copy: the list is replaced when the server's placements arrive.
    static std::optional<AdPlacements> GetPlacementByName(PlacementNames placementName);
    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                        bool enableCrosspromo, bool enableLogs,
                                        Shared::CampaignType campaignType,
                                        Shared::CampaignType campaignOverride);
    static void OverridePlacements(std::shared_ptr<PlacementList> placements);
    // Copies values at the moment of the call and keeps no link; call it again after a change that
    // SharedUtils should see.
    static void OverrideSharedData();
    // Lasts until ResetInstance, after which the asset's count applies again. The number is stored
    // without a range check.
    static void SetTotalPlayers(int32_t PlayersCount);
    static void ResetAdvertisementsData();

    // Authoring-time operations; the running game never calls them.
    bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;
    void CopyGoogleSettingstoOthers();
    void ResetAllSettings();

  private:
    // May return null; GetProjectInfoExplicit is the public form that turns null into an empty
    // record.
    std::shared_ptr<ProjectInfo> RecordFor(Platforms platform) const;
};

}  // namespace Quillmark::Lumora::Settings
