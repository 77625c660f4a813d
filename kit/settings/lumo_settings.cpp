/*
 * Loads the kit's settings once and answers questions about them from that one copy. The static
 * methods go through Instance, which builds the record with LoadPackaged on first use, falling
 * back to defaults when the asset can't be read. The Override methods write into the same copy, so
 * later getter calls see the new values. SharedUtils holds separate copies of some values, which
 * change when OverrideSharedData is called.
 */
#include "kit/settings/lumo_settings.h"

#include "kit/shared/shared_utils.h"
#include "platform/core/log.h"
#include "platform/core/per_engine.h"
#include "platform/core/resources_json.h"
#include "platform/data/json_mapper.h"

namespace Quillmark::Lumora::Settings {
namespace {

// Loaded once a run; what the server changes stays in this run.
engine::PerEngine<std::unique_ptr<LumoSettings>> instance;

std::unique_ptr<LumoSettings>& SharedInstance() {
    return instance.get();
}

// Returns a usable record on every path. The asset is parsed into a separate object and moved over
// the defaults after success, so a parse that fails halfway leaves no mix of read and default
// values.
std::unique_ptr<LumoSettings> LoadPackaged() {
    auto settings = std::make_unique<LumoSettings>();
    std::string error;
    auto asset = engine::Resources::LoadJson(LumoSettings::kResourcePath, &error);
    if (!asset) {
        // Straight to the engine log: the defaults switch the kit's own channel off, so a build
        // without its settings would otherwise run on them without a word.
        if (error.empty())
            engine::Log::Warning(std::string("Kit settings asset ") + LumoSettings::kResourcePath +
                                 " not found; using the defaults (project id 0, logs off)");
        else
            engine::Log::Warning("Kit settings ignored: " + error);
        return settings;
    }
    LumoSettings loaded;
    if (!data::FromJson(asset->json, loaded, &error)) {
        engine::Log::Warning(std::string("Kit settings ignored: ") + LumoSettings::kResourcePath +
                             " is not a settings record (" + error + ")");
        return settings;
    }
    // An asset can set the list to null; callers get an empty list instead.
    if (!loaded.AdPlacement) loaded.AdPlacement = std::make_shared<PlacementList>();
    *settings = std::move(loaded);
    // Registered before the record is handed out, so the log knows the signature before a caller
    // can read it.
    engine::Log::AddSecret(settings->UserSignature);
    return settings;
}

}  // namespace

LumoSettings& LumoSettings::Instance() {
    auto& s = SharedInstance();
    if (!s) s = LoadPackaged();
    return *s;
}

// Destroys the record, so a reference kept from Instance() dangles afterwards. Changes made by the
// Override methods and SetTotalPlayers are lost with it.
void LumoSettings::ResetInstance() {
    SharedInstance().reset();
}

// Null has two meanings here: the platform is none of the four, or its record was not filled in.
// Callers must handle it.
std::shared_ptr<ProjectInfo> LumoSettings::RecordFor(Platforms platform) const {
    switch (platform) {
        case Platforms::Google:
            return ProjectData_Google;
        case Platforms::Apple:
            return ProjectData_Apple;
        case Platforms::Amazon:
            return ProjectData_Amazon;
        case Platforms::UDP:
            return ProjectData_UDP;
    }
    return nullptr;
}

Stage LumoSettings::GetProjectStage() {
    return Instance().ProjectStage;
}
std::string LumoSettings::GetSignature() {
    return Instance().UserSignature;
}
int32_t LumoSettings::GetProjectID() {
    return Instance().ProjectID;
}
Platforms LumoSettings::GetPlatform() {
    return Instance().Platform;
}

Brands LumoSettings::GetBrand() {
    auto record = Instance().RecordFor(Instance().Platform);
    const auto p = static_cast<int32_t>(Instance().Platform);
    // The two gaps get different brands. A platform number outside 0 to 3, say 7, gives Greymoor,
    // while a platform within the range that has no record gives the default of an empty
    // ProjectInfo, Ambercrest.
    if (p < 0 || p > 3) return Brands::Greymoor;
    return record ? record->Brand : ProjectInfo().Brand;
}

std::shared_ptr<const engine::ImageAsset> LumoSettings::GetBrandLogo() {
    return engine::Resources::LoadImage("Quillmark/BrandLogo/" + Shared::ToString(GetBrand()));
}

std::shared_ptr<ProjectInfo> LumoSettings::GetProjectInfo() {
    return GetProjectInfoExplicit(Instance().Platform);
}

std::shared_ptr<ProjectInfo> LumoSettings::GetProjectInfoExplicit(Platforms platform) {
    // An unknown platform, or a record the author left empty, reads as an empty record.
    auto record = Instance().RecordFor(platform);
    return record ? record : std::make_shared<ProjectInfo>();
}

bool LumoSettings::IsAdvertisementsEnabled() {
    return Instance().EnableAdvertisements;
}
bool LumoSettings::IsCrossPromoEnabled() {
    return Instance().EnableCrossPromo;
}
bool LumoSettings::IsInAppsEnabled() {
    return Instance().EnableInApps;
}
std::string LumoSettings::GetRemoveAdsId() {
    return Instance().RemoveAdsId;
}
std::string LumoSettings::GetUnlockLevelsId() {
    return Instance().UnlockLevelsId;
}
std::string LumoSettings::GetUnlockPlayersId() {
    return Instance().UnlockPlayersId;
}
bool LumoSettings::EnableFadeTransition() {
    return Instance().FadeTransition;
}
float LumoSettings::GetFadeSpeed() {
    return Instance().FadeSpeed;
}
float LumoSettings::GetDefaultTimeScale() {
    return Instance().DefaultTimeScale;
}
float LumoSettings::GetPauseTimeScale() {
    return Instance().PauseTimeScale;
}
int32_t LumoSettings::GetPlayableLevels() {
    return Instance().PlayableLevels;
}
int32_t LumoSettings::GetTotalPlayers() {
    return Instance().TotalPlayers;
}
bool LumoSettings::GetLockLevels() {
    return Instance().LockLevels;
}
bool LumoSettings::GetLockPlayers() {
    return Instance().LockPlayers;
}

std::optional<std::string> LumoSettings::GetRateUsURL() {
    const auto& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.RateUs_Google;
        case Platforms::Apple:
            return s.RateUs_Apple;
        case Platforms::Amazon:
            return s.RateUs_Amazon;
        case Platforms::UDP:
            return std::string("UPD RateUs");
    }
    return std::nullopt;
}

std::optional<std::string> LumoSettings::GetMoreGamesURL() {
    const auto& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.MoreGames_Google;
        case Platforms::Apple:
            return s.MoreGames_Apple;
        case Platforms::Amazon:
            return s.MoreGames_Amazon;
        default:
            return std::nullopt;
    }
}

std::string LumoSettings::GetFacebookURL() {
    return Instance().SocialMedia_Facebook;
}
std::string LumoSettings::GetInstagramURL() {
    return Instance().SocialMedia_Instagram;
}
std::string LumoSettings::GetYoutubeURL() {
    return Instance().SocialMedia_Youtube;
}

std::optional<AdPlacements> LumoSettings::GetPlacementByName(PlacementNames placementName) {
    const auto& list = Instance().AdPlacement;
    if (!list) return std::nullopt;
    // The first match wins if a name is listed twice. Use is not looked at, so a placement that is
    // switched off is returned too and the caller has to check it.
    for (const auto& p : *list)
        if (p.PlacementName == placementName) return p;
    return std::nullopt;
}

// Changes the settings record alone. SharedUtils keeps its earlier log and test-ad flags until
// OverrideSharedData copies them across, so that call belongs after this one.
void LumoSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                           bool enableCrosspromo, bool enableLogs,
                                           Shared::CampaignType campaign,
                                           Shared::CampaignType campaignOverride) {
    auto& s = Instance();
    s.EnableTestAds = enableTestAds;
    s.EnableAdvertisements = enableAdvertismenets;
    s.EnableCrossPromo = enableCrosspromo;
    s.EnableLogs = enableLogs;
    s.CampaignType = campaign;
    s.ReceiveUniversalAds = campaignOverride;
}

void LumoSettings::OverridePlacements(std::shared_ptr<PlacementList> placements) {
    // Replaces the whole list rather than merging. A null list is accepted and makes
    // GetPlacementByName find nothing.
    Instance().AdPlacement = std::move(placements);
}

void LumoSettings::OverrideSharedData() {
    using Shared::SharedUtils;
    auto& s = Instance();
    // Not null even when the platform has no record, so Brand and Category below can be read
    // without a check.
    auto record = GetProjectInfo();
    SharedUtils::ProjectID = s.ProjectID;
    SharedUtils::Signature = s.UserSignature;
    SharedUtils::EnableLogs = s.EnableLogs;
    SharedUtils::TestAds = s.EnableTestAds;
    SharedUtils::Brand = record->Brand;
    SharedUtils::GameOrientation = s.ProjectOrientation;
    // UDP is passed on as Google, while the settings record itself still says UDP and goes on
    // choosing the UDP project data.
    SharedUtils::Platform = s.Platform == Platforms::UDP ? Platforms::Google : s.Platform;
    SharedUtils::Category = record->Category;
}

void LumoSettings::SetTotalPlayers(int32_t PlayersCount) {
    Instance().TotalPlayers = PlayersCount;
}

// Empties the icon path and the three ad lists; the placements and promo texts stay. Clearing a
// vector keeps its capacity, so shrink_to_fit then asks for that memory back.
void LumoSettings::ResetAdvertisementsData() {
    auto& s = Instance();
    s.Icon.clear();
    for (auto* list : {&s.InterstitialAds, &s.VideoAds, &s.InterstitialVideoAds}) {
        list->clear();
        list->shrink_to_fit();
    }
}

bool LumoSettings::ValidateSignature(const std::string& signature,
                                     std::string& errorMessage) const {
    if (signature.empty()) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    if (UserSignature.size() < 35 || UserSignature.size() > 55) {
        errorMessage = "Please provide a valid user signature !";
        return false;
    }
    return true;
}

// Gives each other platform a new record of its own, so a later edit to one doesn't reach the
// rest. The four values passed are carried over; Version and BuildCode are not, and a target that
// had "1.2" and 5 ends with an empty version and 0. Without a Google record nothing changes.
void LumoSettings::CopyGoogleSettingstoOthers() {
    if (!ProjectData_Google) return;
    const ProjectInfo& g = *ProjectData_Google;
    for (auto* target : {&ProjectData_Apple, &ProjectData_Amazon, &ProjectData_UDP})
        *target =
            std::make_shared<ProjectInfo>(g.ProjectName, g.Brand, g.Category, g.BundleIdentifier);
}

// Puts empty records in place of the four platform records, not nulls, and clears the two Apple
// and key strings. The other settings, such as the signature, stage and placements, keep their
// values.
void LumoSettings::ResetAllSettings() {
    for (auto* target :
         {&ProjectData_Google, &ProjectData_Apple, &ProjectData_Amazon, &ProjectData_UDP})
        *target = std::make_shared<ProjectInfo>();
    AppleID.clear();
    PublicKey.clear();
}

}  // namespace Quillmark::Lumora::Settings
