#include "houseads/orvo_ads.h"

#include "houseads/creative_cache.h"
#include "houseads/cross_promo_replies.h"
#include "houseads/list_shuffle.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/al_settings.h"
#include "platform/core/random.h"
#include "platform/net/http_await.h"
#include "platform/net/log_excerpt.h"

namespace Quillmark::OrvoAds {

using Adloom::ALSettings;
using Shared::AdTypes;
using Shared::SharedUtils;

namespace {

constexpr const char* kProjectListPath = "/orvoads/scripts/fetchcpproject.php";
constexpr const char* kAdLinksPath = "/orvoads/scripts/fetchcpadurl.php";

// p + 1, back to 0 past the end; positions start at -1, so a project's first use takes
// element 0.
void Advance(int32_t& position, size_t count) {
    ++position;
    if (position < 0 || static_cast<size_t>(position) >= count) position = 0;
}

std::string Quoted(const std::string& text) {
    return "\"" + net::LogExcerpt(text) + "\"";
}

}  // namespace

// ---- start -------------------------------------------------------------------------------------

void OrvoAds::Initialize() {
    if (isInitialized) return;
    if (fetch_.IsRunning()) {
        SharedUtils::ShowWarning_AL(
            "House ads are already being fetched from the server; waiting for that answer.");
        return;
    }
    if (!templatesCached_) {
        CacheAdTemplates();
        templatesCached_ = true;
    }
    fetch_ = StartCoroutine(FetchProjectsMeta());
    if (!subscribed_) {
        subscribed_ = true;
        engine::Engine::Current().activeSceneChanged().Add(
            [this](engine::Scene current, engine::Scene next) { OnSceneChanged(current, next); },
            static_cast<const engine::Object*>(this));
    }
}

engine::Routine OrvoAds::FetchProjectsMeta() {
    if (SharedUtils::ProjectID.get() == -1) {
        SharedUtils::ShowError_AL("Project Id Not Created. Sync Project First");
        co_return;
    }
    const net::HttpClient::Fields fields{
        {"ProjectId", std::to_string(SharedUtils::ProjectID.get())},
        {"Signature", SharedUtils::Signature.get()},
        {"Platform", Shared::ToString(SharedUtils::Platform.get())},
        {"Brand", Shared::ToString(SharedUtils::Brand.get())},
        {"Category", Shared::ToString(SharedUtils::Category.get())}};
    const net::HttpResult result =
        co_await net::FetchForm(Lumora::Settings::ServerSettings::Url(kProjectListPath), fields);
    if (!result.Succeeded()) {
        SharedUtils::ShowError_AL(net::LogExcerpt(result.error));
        co_return;
    }
    ProjectListReply reply = ReadProjectListReply(result.body);
    switch (reply.kind) {
        case ProjectListReply::Kind::Refused:
        case ProjectListReply::Kind::NoPromotion:
                co_return;
        case ProjectListReply::Kind::Unreadable:
                SharedUtils::ShowError_AL("The promoted projects could not be read (" +
                                      net::LogExcerpt(reply.error) + ")");
            co_return;
        case ProjectListReply::Kind::Projects:
            break;
    }
    if (reply.droppedProjects > 0)
        SharedUtils::ShowWarning_AL("The server promotes more than " +
                                    std::to_string(kMaxPromotedProjects) + " projects; " +
                                    std::to_string(reply.droppedProjects) + " are left out.");
    projects = reply.projects;
    co_await ConfigureBaseAds(projects, std::move(reply.promoTexts));
}

engine::Routine OrvoAds::ConfigureBaseAds(std::vector<int32_t> projectIds,
                                          std::vector<PromoText> promoTxt) {
    net::HttpClient::Fields fields;
    for (size_t i = 0; i < projectIds.size(); ++i)
        fields.emplace_back("ProjectId" + std::to_string(i + 1), std::to_string(projectIds[i]));
    fields.emplace_back("Signature", SharedUtils::Signature.get());
    fields.emplace_back("Platform", Shared::ToString(SharedUtils::Platform.get()));
    fields.emplace_back("Count", std::to_string(projectIds.size()));
    const net::HttpResult result =
        co_await net::FetchForm(Lumora::Settings::ServerSettings::Url(kAdLinksPath), fields);
    if (!result.Succeeded()) {
        SharedUtils::ShowError_AL(net::LogExcerpt(result.error));
        co_return;
    }
    AdLinkReply reply = ReadAdLinkReply(result.body);
    if (reply.kind == AdLinkReply::Kind::Refused) {
        SharedUtils::ShowError_AL(net::LogExcerpt(result.body));
        co_return;
    }
    if (reply.kind == AdLinkReply::Kind::Unreadable) {
        SharedUtils::ShowError_AL("The creative links could not be read (" +
                                  net::LogExcerpt(reply.error) + ")");
        co_return;
    }
    if (reply.droppedRecords > 0)
        SharedUtils::ShowWarning_AL("The server sent more than " + std::to_string(kMaxLinkRecords) +
                                    " creative links; " + std::to_string(reply.droppedRecords) +
                                    " are left out.");
    CrossPromoCatalogue catalogue = BuildCatalogue(projectIds, promoTxt, reply.urls);
    for (const auto& refused : catalogue.refused)
        SharedUtils::ShowWarning_AL("Creative link " + Quoted(refused.link) + " of project " +
                                    std::to_string(refused.project) +
                                    " refused: " + refused.reason);
    adData = std::move(catalogue.adData);
    IconAds = std::move(catalogue.IconAds);
    BannerAds = std::move(catalogue.BannerAds);
    InterstitialAds = std::move(catalogue.InterstitialAds);
    InterstitialVideoAds = std::move(catalogue.InterstitialVideoAds);
    VideoAds = std::move(catalogue.VideoAds);
    NativeAds = std::move(catalogue.NativeAds);
    NativeVideoAds = std::move(catalogue.NativeVideoAds);
    StartUp();
}

void OrvoAds::StartUp() {
    isInitialized = true;
    ShuffleAdCounters();
    CleanExtraAds();
    if (adData.empty()) {
        SharedUtils::ShowWarning_AL("No Ids Fetched. Please check the server");
        return;
    }
    OnAdsInitialized->Invoke();
    if (ALSettings::EnableIconAd()) RequestIconAd();
    if (ALSettings::EnableBannerAd()) RequestBanneAd();
    if (ALSettings::EnableInterstitialAd()) RequestInterstitialAd();
    if (ALSettings::EnableIntersitialVideoAd()) RequestInterstitialVideoAd();
    if (ALSettings::EnableVideoAd()) RequestVideoAd();
    if (ALSettings::EnableNativeAd()) RequestNativeAd();
    if (ALSettings::EnableNativeVideoAd()) RequestNativeVideoAd();
}

// ---- the catalogue -----------------------------------------------------------------------------

std::vector<std::string> OrvoAds::GetLinks(int32_t project, int32_t adType,
                                           const std::vector<CrossPromoURL>& url) {
    return Quillmark::OrvoAds::GetLinks(project, adType, url);
}

std::optional<std::vector<std::string>> OrvoAds::GetPromoMessages(
    int32_t project, const std::vector<PromoText>& promoText) {
    return Quillmark::OrvoAds::GetPromoMessages(project, promoText);
}

std::string OrvoAds::GetPromoText(int adIndex) {
    if (adIndex < 0 || static_cast<size_t>(adIndex) >= adData.size()) return {};
    const AdData& entry = adData[adIndex];
    if (!entry.promoMessage || entry.promoMessage->empty()) {
        SharedUtils::ShowWarning_AL("Project " + std::to_string(entry.project) +
                                    " has no promo line; its ad shows none.");
        return {};
    }
    const auto& lines = *entry.promoMessage;
    return lines[engine::Random::Range(0, static_cast<int>(lines.size()))];
}

// ---- the cache ---------------------------------------------------------------------------------

void OrvoAds::CacheAdTemplates() {
    const std::string base =
        std::string(kTemplateRoot) + Shared::ToString(SharedUtils::GameOrientation.get());
    IconAdTemplate = engine::Resources::LoadTemplate(base + "/IconAd");
    BannerAdTemplate = engine::Resources::LoadTemplate(base + "/BannerAd");
    InterstitialAdTemplate = engine::Resources::LoadTemplate(base + "/InterstitialAd");
    InterstitialVideoAdTemplate = engine::Resources::LoadTemplate(base + "/InterstitialVideoAd");
    NativeAdTemplate = engine::Resources::LoadTemplate(base + "/NativeAd");
    NativeVideoAdTemplate = engine::Resources::LoadTemplate(base + "/NativeVideoAd");
    VideoAdTemplate = engine::Resources::LoadTemplate(base + "/VideoAd");
}

bool OrvoAds::FileExists(const std::string& path) {
    return CreativeCache::FileExists(path);
}

bool OrvoAds::IsFileFresh(double hours) {
    return CreativeCache::IsFileFresh(hours);
}

void OrvoAds::CleanExtraAds() {
    const auto report = CreativeCache::CleanExtraAds(CreativeCache::Root(), projects);
    for (const auto& name : report.removed)
        SharedUtils::ShowMessage_AL("Removed the cached ads of project " + name +
                                    ", which is not promoted any more.");
    for (const auto& error : report.errors)
        SharedUtils::ShowWarning_AL("Cached ads could not be cleaned: " + error);
}

// ---- requests ----------------------------------------------------------------------------------

OrvoAds::Format OrvoAds::FormatOf(AdTypes adType) {
    switch (adType) {
        case AdTypes::ICON:
            return {&IconAds, &currentIcon, &isIconAdReady, &iconFilesCounter};
        case AdTypes::BANNER:
            return {&BannerAds, &currentBanner, &isBannerAdReady, &bannerFilesCounter};
        case AdTypes::INTERSTITIAL:
            return {&InterstitialAds, &currentInterstitial, &isInterstitialAdReady,
                    &interstitialFilesCounter};
        case AdTypes::INTERSTITIALVIDEO:
            return {&InterstitialVideoAds, &currentInterstitialVideo, &isInterstitialVideoAdReady,
                    &interstitialVideoFilesCounter};
        case AdTypes::VIDEO:
            return {&VideoAds, &currentVideo, &isVideoAdReady, &videoFilesCounter};
        case AdTypes::NATIVE:
            return {&NativeAds, &currentNative, &isNativeAdReady, &nativeFilesCounter};
        case AdTypes::NATIVEVIDEO:
            return {&NativeVideoAds, &currentNativeVideo, &isNativeVideoAdReady,
                    &nativeVideoFilesCounter};
        default:
            return {};
    }
}

void OrvoAds::RequestIconAd() {
    Request(AdTypes::ICON);
}
void OrvoAds::RequestBanneAd() {
    Request(AdTypes::BANNER);
}
void OrvoAds::RequestInterstitialAd() {
    Request(AdTypes::INTERSTITIAL);
}
void OrvoAds::RequestInterstitialVideoAd() {
    Request(AdTypes::INTERSTITIALVIDEO);
}
void OrvoAds::RequestVideoAd() {
    Request(AdTypes::VIDEO);
}
void OrvoAds::RequestNativeAd() {
    Request(AdTypes::NATIVE);
}
void OrvoAds::RequestNativeVideoAd() {
    Request(AdTypes::NATIVEVIDEO);
}

void OrvoAds::Request(AdTypes adType) {
    const Format f = FormatOf(adType);
    if (!f.list) return;
    if (!isInitialized || f.list->empty()) {
        Initialize();
        return;
    }
    *f.ready = false;
    AdRequestHandler(adType);
}

void OrvoAds::SetNextAdCounter(AdTypes adType) {
    const Format f = FormatOf(adType);
    if (!f.list) return;
    ++*f.counter;
    if (*f.counter >= 0 && static_cast<size_t>(*f.counter) < f.list->size()) return;
    ++seedValue;
    Shuffle(*f.list, seedValue);
    *f.counter = 0;
}

void OrvoAds::ShuffleAdCounters() {
    for (std::vector<int32_t>* list :
         {&IconAds, &BannerAds, &InterstitialAds, &InterstitialVideoAds, &VideoAds, &NativeAds,
          &NativeVideoAds}) {
        ++seedValue;
        Shuffle(*list, seedValue);
    }
}

void OrvoAds::AdRequestHandler(AdTypes adType) {
    const Format f = FormatOf(adType);
    if (!f.list || f.list->empty()) return;
    SetNextAdCounter(adType);
    const int32_t position = (*f.list)[*f.counter];
    if (position < 0 || static_cast<size_t>(position) >= adData.size()) return;
    AdData& e = adData[position];

    const bool interstitialImage = adType == AdTypes::INTERSTITIAL || adType == AdTypes::NATIVE ||
                                   adType == AdTypes::INTERSTITIALVIDEO;
    const bool interstitialVideo =
        adType == AdTypes::INTERSTITIALVIDEO || adType == AdTypes::NATIVEVIDEO;
    if (interstitialVideo) Advance(e.interstitialVideoCounter, e.interstitialVideoLink.size());
    if (interstitialImage) Advance(e.interstitialFileCounter, e.interstitialFileLink.size());
    if (adType == AdTypes::VIDEO) Advance(e.videoFileCounter, e.videoFileLink.size());

    // In the order they are fetched and counted.
    struct Wanted {
        const char* what;
        const std::vector<std::string>* links;  // nullptr: the icon
        int32_t at;
        bool image;
    };
    std::vector<Wanted> wanted;
    if (interstitialVideo)
        wanted.push_back(
            {"interstitial video", &e.interstitialVideoLink, e.interstitialVideoCounter, false});
    if (interstitialImage)
        wanted.push_back(
            {"interstitial image", &e.interstitialFileLink, e.interstitialFileCounter, true});
    if (adType == AdTypes::VIDEO)
        wanted.push_back({"video", &e.videoFileLink, e.videoFileCounter, false});
    else
        wanted.push_back({"icon", nullptr, 0, true});

    std::vector<CreativeFile> files;
    for (const Wanted& w : wanted) {
        const std::string* link = nullptr;
        if (!w.links)
            link = &e.iconFileLink;
        else if (w.at >= 0 && static_cast<size_t>(w.at) < w.links->size())
            link = &(*w.links)[w.at];
        if (!link || link->empty()) {
            SharedUtils::ShowWarning_AL("Project " + std::to_string(e.project) + " has no " +
                                        w.what + " for its " + Shared::ToString(adType) +
                                        " ad; nothing is fetched.");
            return;
        }
        if (std::string why = RefuseCreativeLink(*link, e.project); !why.empty()) {
            SharedUtils::ShowWarning_AL("Creative link " + Quoted(*link) + " of project " +
                                        std::to_string(e.project) + " refused: " + why);
            return;
        }
        files.push_back({*link, w.image});
    }
    FetchFiles(adType, e.project, files);
}

void OrvoAds::FetchFiles(AdTypes adType, int32_t project, const std::vector<CreativeFile>& files) {
    const int total = static_cast<int>(files.size());
    for (const CreativeFile& file : files) {
        if (CreativeCache::IsCachedAndFresh(CreativeCache::CachePath(file.link)))
            AdRequestCompleted(adType, total);
        else
            StartCoroutine(AdDownloadHandler(CreativeCache::DownloadUrl(file.link), file, project,
                                             adType, total));
    }
}

engine::Routine OrvoAds::AdDownloadHandler(std::string downloadURL, CreativeFile file,
                                           int32_t project, AdTypes adType, int totalFiles) {
    const std::filesystem::path root = CreativeCache::Root();
    std::string error;
    if (!CreativeCache::EnsureProjectDirectory(root, project, &error)) {
        SharedUtils::ShowWarning_AL("Ads download Failed." + net::LogExcerpt(error));
        co_return;
    }
    const net::HttpResult result = co_await net::Fetch(downloadURL);
    if (!result.Succeeded()) {
        SharedUtils::ShowWarning_AL("Ads download Failed." + net::LogExcerpt(result.error));
        co_return;
    }
    if (result.body.size() > MaxCreativeBytes) {
        SharedUtils::ShowWarning_AL("Ads download Failed.The creative " + Quoted(file.link) +
                                    " is larger than " + std::to_string(MaxCreativeBytes) +
                                    " bytes");
        co_return;
    }
    // An error page served as a picture would otherwise sit in the cache for a week.
    if (file.image) {
        if (std::string why = RefuseImage(result.body, ImageBounds); !why.empty()) {
            SharedUtils::ShowWarning_AL("Ads download Failed.The creative " + Quoted(file.link) +
                                        ": " + why);
            co_return;
        }
    }
    if (!CreativeCache::WriteCreative(root, file.link, result.body, &error)) {
        SharedUtils::ShowWarning_AL("Ads download could not be saved: " + net::LogExcerpt(error));
        co_return;
    }
    co_await engine::WaitForSecondsRealtime{1.f};
    AdRequestCompleted(adType, totalFiles);
    SharedUtils::ShowWarning_AL("Ads download Complete.");
}

void OrvoAds::AdRequestCompleted(AdTypes adType, int TotalFiles) {
    const Format f = FormatOf(adType);
    if (!f.list) return;
    ++*f.files;
    if (*f.files != TotalFiles) return;
    *f.ready = true;
    *f.files = 0;
    if (adType == AdTypes::VIDEO) OnVideoAdReady->Invoke();
}

}  // namespace Quillmark::OrvoAds
