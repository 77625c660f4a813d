/*
 * Keeps the run's mediation settings in one instance that is loaded on first use, read through
 * static getters and changed in memory only. A server answer passes through three steps:
 * SetMediationDataFromServer refills the records per platform, SetMediationIDs trims them into the
 * working keys and hands the analytics pairs to their service, and SetBannerValues copies the
 * banner values of the current platform. Platform therefore has to be right before the answer is
 * applied. The validation methods at the end check the signature and brand held by the instance
 * itself.
 */
#include "mediation/al_settings.h"

#include <memory>

#include "kit/shared/shared_utils.h"
#include "platform/core/log.h"
#include "platform/core/per_engine.h"
#include "platform/core/resources_json.h"
#include "platform/data/json_mapper.h"
#include "platform/services/analytics.h"

namespace Quillmark::Adloom {
namespace {

// Starts out null; Instance fills it and ResetInstance empties it again.
engine::PerEngine<std::unique_ptr<ALSettings>> instance;

// Returns an object on every path, failures included, which is why Instance can dereference the
// result without a check.
std::unique_ptr<ALSettings> LoadPackaged() {
    auto settings = std::make_unique<ALSettings>();
    std::string why;
    auto asset = engine::Resources::LoadJson(ALSettings::kResourcePath, &why);
    if (!asset) {
        // No asset: the defaults, whose empty keys keep mediation from starting.
        if (!why.empty()) engine::Log::Warning("Mediation settings ignored: " + why);
        return settings;
    }
    // The record is mapped into a separate object, so one that fails halfway leaves no partly
    // filled settings behind: the untouched defaults are returned instead.
    ALSettings loaded;
    if (!data::FromJson(asset->json, loaded, &why)) {
        engine::Log::Warning(std::string("Mediation settings ignored: ") +
                             ALSettings::kResourcePath + " is not a settings record (" + why + ")");
        return settings;
    }
    *settings = std::move(loaded);
    // Registered as soon as the settings are loaded, before any caller can get hold of the
    // signature and log it.
    if (!settings->UserSignature.empty()) engine::Log::AddSecret(settings->UserSignature);
    return settings;
}

// Strips blanks from both ends. For " ab " the first kept index is 1 and the last is 2, giving a
// length of 2.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(blanks);
    // An empty or all-blank string has no first position to count from, so it is answered here,
    // before the arithmetic below.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Returns a pointer into the given record, valid only as long as that record lives, or null for a
// network name it does not know. The match is case-sensitive.
std::string* IdField(AdIds& ids, const std::string& network) {
    if (network == "ISKey") return &ids.ISKey;
    if (network == "AdmobAppId") return &ids.AdmobAppId;
    if (network == "FBAppId") return &ids.FBAppId;
    if (network == "GAGameKey") return &ids.GAGameKey;
    if (network == "GASecretKey") return &ids.GASecretKey;
    if (network == "FPGameId") return &ids.FPGameId;
    if (network == "FPAPIKey") return &ids.FPAPIKey;
    return nullptr;
}

// The alternative word a bundle identifier may carry for the first two brands.
constexpr const char* kAlternativeBrandWords[] = {"amber", "silver"};

// Changes ASCII letters only, so the result does not depend on the locale and other bytes stay as
// they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// The reference holds until ResetInstance, so callers should fetch it afresh and not keep it.
ALSettings& ALSettings::Instance() {
    auto& s = instance.get();
    if (!s) s = LoadPackaged();
    return *s;
}

// Destroys the object, which leaves earlier references dangling; the next Instance call loads the
// asset again and drops all changes made in memory.
void ALSettings::ResetInstance() {
    instance.get().reset();
}

std::string ALSettings::GetSignature() {
    return Instance().UserSignature;
}
Platforms ALSettings::GetPlatform() {
    return Instance().Platform;
}
bool ALSettings::IsAdTimerEnabled() {
    return Instance().EnableTimer;
}
bool ALSettings::GetValidation() {
    return Instance().Validation;
}
BannerSizes ALSettings::GetBannerSize() {
    // Works as a filter: SetBannerValues casts the record's number without checking it, so the
    // field can hold a value that matches no enumerator.
    switch (Instance().BannerSize) {
        case BannerSizes::LARGE:
        case BannerSizes::RECTANGLE:
        case BannerSizes::BANNER:
        case BannerSizes::SMART:
            return Instance().BannerSize;
    }
    return BannerSizes::SMART;  // 0 (no banner record for the platform) and anything unknown
}
bool ALSettings::EnableIconAd() {
    return Instance().enableIconAd;
}
bool ALSettings::EnableBannerAd() {
    return Instance().enableBannerAd;
}
bool ALSettings::EnableInterstitialAd() {
    return Instance().enableInterstitialAd;
}
bool ALSettings::EnableIntersitialVideoAd() {
    return Instance().enableIntersitialVideoAd;
}
bool ALSettings::EnableVideoAd() {
    return Instance().enableVideoAd;
}
bool ALSettings::EnableNativeAd() {
    return Instance().enableNativeAd;
}
bool ALSettings::EnableNativeVideoAd() {
    return Instance().enableNativeVideoAd;
}
Brands ALSettings::GetBrand() {
    return Instance().Brand;
}
float ALSettings::GetAdTimer() {
    return Instance().TimerValue;
}
std::string ALSettings::GetMediationKey_Google() {
    return Instance().MEDKEY_Google;
}
std::string ALSettings::GetMediationKey_Apple() {
    return Instance().MEDKEY_Apple;
}
std::string ALSettings::GetFacebookKey() {
    return Instance().Facebook_AppID;
}
bool ALSettings::GetLogs() {
    return Instance().Logs;
}
int32_t ALSettings::GetBannerPosition() {
    return Instance().BannerPosition;
}

std::string ALSettings::GetAdmobAppID() {
    switch (Instance().Platform) {
        case Platforms::Google:
        case Platforms::Amazon:
            return Instance().AdmobIDs_Google.AppID;
        case Platforms::Apple:
            return Instance().AdmobIDs_Apple.AppID;
        case Platforms::UDP:
            break;
    }
    return "";
}

void ALSettings::SetBrand(Brands brand) {
    Instance().Brand = brand;
}
// Changes the selector alone. BannerSize and BannerPosition keep their old values until
// SetBannerValues runs again.
void ALSettings::SetPlatform(Platforms platform) {
    Instance().Platform = platform;
}

// Replaces only the keys of the platforms listed, the last entry winning when one is repeated;
// other platform names are ignored. A later SetMediationIDs overwrites these keys from the id
// records.
void ALSettings::OverrideMediationKeys(const std::vector<Shared::MediationData>& data) {
    auto& s = Instance();
    for (const auto& d : data) {
        if (d.Platform == "Google")
            s.MEDKEY_Google = d.MediationKey;
        else if (d.Platform == "Amazon")
            s.MEDKEY_Amazon = d.MediationKey;
        else if (d.Platform == "Apple")
            s.MEDKEY_Apple = d.MediationKey;
    }
}

void ALSettings::SetBuildTimeParameters(const std::string& signature, Platforms platform,
                                        const std::string& buildStage) {
    auto& s = Instance();
    s.UserSignature = signature;
    s.Platform = platform;
    // Any other stage name leaves both switches as they were.
    if (buildStage == "testing") {
        s.Logs = s.Validation = true;
    } else if (buildStage == "production") {
        s.Logs = s.Validation = false;
    }
}

void ALSettings::SetMediationDataFromServer(const std::vector<BannerData>& bannerData,
                                            const std::vector<AdIdData>& adIdData) {
    auto& s = Instance();
    // Cleared first, so a platform missing from this answer does not keep the banner values of an
    // earlier one.
    s.banner_Google = s.banner_Apple = s.banner_Amazon = BannerData{};
    for (const auto& b : bannerData) {
        if (b.Platform == "Google")
            s.banner_Google = b;
        else if (b.Platform == "Apple")
            s.banner_Apple = b;
        else if (b.Platform == "Amazon")
            s.banner_Amazon = b;
    }
    // The ids are cleared for the same reason. The Amazon record serves both "Amazon" and "UDP"
    // entries, so if both carry the same network, the later one stays.
    s.Google_IDs = s.Amazon_IDs = s.Apple_IDs = AdIds{};
    for (const auto& id : adIdData) {
        AdIds* target = nullptr;
        if (id.Platform == "Google")
            target = &s.Google_IDs;
        else if (id.Platform == "Apple")
            target = &s.Apple_IDs;
        else if (id.Platform == "Amazon" || id.Platform == "UDP")
            target = &s.Amazon_IDs;
        // Entries for an unknown platform are skipped, as are unknown networks on the next line,
        // so new names in the answer do no harm to the rest.
        if (!target) continue;
        if (std::string* field = IdField(*target, id.Network)) *field = id.AdKey;
    }
    SetMediationIDs();
}

// Derives the working values from the id records. The per-platform keys are overwritten even when
// a record is empty, so a platform without an ISKey ends up with an empty mediation key, whatever
// the asset held.
void ALSettings::SetMediationIDs() {
    auto& s = Instance();
    s.MEDKEY_Google = Trim(s.Google_IDs.ISKey);
    s.MEDKEY_Amazon = Trim(s.Amazon_IDs.ISKey);
    s.MEDKEY_Apple = Trim(s.Apple_IDs.ISKey);
    s.AdmobIDs_Google = AdMobIDs(Trim(s.Google_IDs.AdmobAppId));
    s.AdmobIDs_Amazon = AdMobIDs(Trim(s.Amazon_IDs.AdmobAppId));
    s.AdmobIDs_Apple = AdMobIDs(Trim(s.Apple_IDs.AdmobAppId));
    // These ids have one slot for all platforms, so the last non-empty one in the order Google,
    // Amazon, Apple wins: with "11" for Google and "33" for Apple, "33" remains. If none is given,
    // the present value stays.
    for (const AdIds* ids : {&s.Google_IDs, &s.Amazon_IDs, &s.Apple_IDs}) {
        if (!ids->FBAppId.empty()) s.Facebook_AppID = Trim(ids->FBAppId);
        // The game id and its API key are taken from the same record together, so the pair never
        // mixes two platforms.
        if (!ids->FPGameId.empty()) {
            s.FramePlay_GameID = Trim(ids->FPGameId);
            s.FramePlay_APIKey = Trim(ids->FPAPIKey);
        }
    }
    s.AnalyticsIDs_Google =
        AnalyticsIDs(Trim(s.Google_IDs.GAGameKey), Trim(s.Google_IDs.GASecretKey));
    s.AnalyticsIDs_Amazon =
        AnalyticsIDs(Trim(s.Amazon_IDs.GAGameKey), Trim(s.Amazon_IDs.GASecretKey));
    s.AnalyticsIDs_Apple = AnalyticsIDs(Trim(s.Apple_IDs.GAGameKey), Trim(s.Apple_IDs.GASecretKey));
    // The keys never reach a log line, whatever the log switches say.
    for (const std::string* key :
         {&s.MEDKEY_Google, &s.MEDKEY_Amazon, &s.MEDKEY_Apple, &s.AnalyticsIDs_Google.GameKey,
          &s.AnalyticsIDs_Google.SecretKey, &s.AnalyticsIDs_Apple.GameKey,
          &s.AnalyticsIDs_Apple.SecretKey, &s.FramePlay_APIKey})
        if (!key->empty()) engine::Log::AddSecret(*key);
    // The analytics service's own settings take the Google and Apple keys before it starts.
    auto& analytics = engine::GetService<services::Analytics>();
    // Slot 0 takes the Google pair and slot 1 the Apple pair. They are passed on even when empty,
    // so keys set by an earlier answer do not linger.
    analytics.SetKeys(0, {s.AnalyticsIDs_Google.GameKey, s.AnalyticsIDs_Google.SecretKey});
    analytics.SetKeys(1, {s.AnalyticsIDs_Apple.GameKey, s.AnalyticsIDs_Apple.SecretKey});
    SetBannerValues();
}

void ALSettings::SetBannerValues() {
    auto& s = Instance();
    const BannerData* record = nullptr;
    switch (s.Platform) {
        case Platforms::Google:
            record = &s.banner_Google;
            break;
        case Platforms::Amazon:
            record = &s.banner_Amazon;
            break;
        case Platforms::Apple:
            record = &s.banner_Apple;
            break;
        case Platforms::UDP:
            break;
    }
    // UDP selects no record, so the size and position already in the settings remain in force.
    if (!record) return;
    // The number is stored as received; GetBannerSize replaces an unknown one with SMART when it
    // is read.
    s.BannerSize = static_cast<BannerSizes>(record->BannerSize);
    s.BannerPosition = record->BannerPosition;
}

// The member UserSignature is what gets tested, by length alone: 35 and 55 pass, 34 and 56 fail.
// On success errorMessage is left untouched.
bool ALSettings::ValidateSignature(const std::string&, std::string& errorMessage) const {
    if (UserSignature.empty()) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    if (UserSignature.size() >= 35 && UserSignature.size() <= 55) return true;
    errorMessage = "Please provide a valid user signature !";
    return false;
}

bool ALSettings::ValidateBrand(Brands brand, std::string& errorMessage) const {
    (void)brand;
    const auto index = static_cast<int32_t>(Brand);
    // A brand outside 0 to 3 is refused without a message, and the check also keeps a negative
    // index away from the word table below.
    if (index < 0 || index > 3) return false;
    const std::string id = Lower(BundleIdentifier);
    bool ok = false;
    if (!id.empty()) {
        ok = id.find(Lower(Shared::ToString(Brand))) != std::string::npos;
        // The table has two words, so only brands 0 and 1 may index it. With brand 0, the
        // identifier "com.Amber.game" is lowered and accepted because it contains "amber".
        if (!ok && index <= 1) ok = id.find(kAlternativeBrandWords[index]) != std::string::npos;
    }
    if (!ok) errorMessage = "Please choose corret Brand for this project !";
    return ok;
}

// Applies the same length limits as ValidateSignature, but a bad length returns before error is
// touched. The brand check writes its message into error, which is why this method is not const.
bool ALSettings::CanGetIDs() {
    if (UserSignature.size() < 35 || UserSignature.size() > 55) return false;
    return ValidateBrand(Brand, error);
}

// One key for any of the three platforms is enough.
bool ALSettings::CanSyncMediationKey() const {
    return !MEDKEY_Google.empty() || !MEDKEY_Amazon.empty() || !MEDKEY_Apple.empty();
}

}  // namespace Quillmark::Adloom
