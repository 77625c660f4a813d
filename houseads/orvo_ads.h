#pragma once
// The house-ad controller: promotes the maker's other games in seven formats. At start it
// fetches the promoted projects and their creative links from the maker's server and builds the
// catalogue; it keeps one creative of each enabled format prepared in the cache, rotating
// through the projects; and it shows a prepared creative on request, filling the format's view
// and at once preparing the next one. It lives on the mediation controller's object for the
// whole run; the rotation starts afresh on every run.
//
// Outside text never becomes a path unchecked: a creative link must lie inside its own
// project's folder of the cache, and a refused link is never fetched, written or shown.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "houseads/creative_image.h"
#include "houseads/orvo_ads_records.h"
#include "houseads/views/orvo_ads_views.h"
#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/per_engine.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"

namespace Quillmark::OrvoAds {

class OrvoAds : public engine::Behaviour {
  public:
    static constexpr const char* kTemplateRoot = "Quillmark/Adloom/OrvoAds/Templates/";

    // Raised once when the catalogue is built with at least one project.
    static inline engine::PerEngine<engine::Event<>> OnAdsInitialized;
    // Raised each time the video format becomes ready.
    static inline engine::PerEngine<engine::Event<>> OnVideoAdReady;

    // ---- the catalogue ----
    std::vector<int32_t> projects;  // promoted project ids, in the server's order
    std::vector<AdData> adData;     // one entry per element of projects
    // Positions in adData of the projects that can serve each format.
    std::vector<int32_t> IconAds;
    std::vector<int32_t> BannerAds;
    std::vector<int32_t> InterstitialAds;
    std::vector<int32_t> InterstitialVideoAds;
    std::vector<int32_t> VideoAds;
    std::vector<int32_t> NativeAds;
    std::vector<int32_t> NativeVideoAds;

    // ---- the view templates, by the game's orientation ----
    engine::TemplateRef IconAdTemplate;
    engine::TemplateRef BannerAdTemplate;
    engine::TemplateRef InterstitialAdTemplate;
    engine::TemplateRef InterstitialVideoAdTemplate;
    engine::TemplateRef NativeAdTemplate;
    engine::TemplateRef NativeVideoAdTemplate;
    engine::TemplateRef VideoAdTemplate;

    // ---- rotation and readiness ----
    int32_t currentIcon = -1;
    int32_t currentBanner = -1;
    int32_t currentInterstitial = -1;
    int32_t currentInterstitialVideo = -1;
    int32_t currentVideo = -1;
    int32_t currentNative = -1;
    int32_t currentNativeVideo = -1;
    int32_t seedValue = -1;  // one seed counter for all seven lists
    bool isIconAdReady = false;
    bool isBannerAdReady = false;
    bool isInterstitialAdReady = false;
    bool isInterstitialVideoAdReady = false;
    bool isVideoAdReady = false;
    bool isNativeAdReady = false;
    bool isNativeVideoAdReady = false;
    bool isInitialized = false;
    int32_t iconFilesCounter = 0;
    int32_t bannerFilesCounter = 0;
    int32_t interstitialFilesCounter = 0;
    int32_t interstitialVideoFilesCounter = 0;
    int32_t videoFilesCounter = 0;
    int32_t nativeFilesCounter = 0;
    int32_t nativeVideoFilesCounter = 0;

    // ---- what is on screen ----
    Texture icon;
    Texture bannerIcon;
    Texture interstitialIcon;     // interstitial and interstitial video
    Texture interstitialAdImage;  // interstitial picture, and the interstitial video's end card
    Texture nativeIcon;           // native and native video
    Texture nativeAdImage;
    engine::Ref<OrvoAdsIcon> iconAdView;
    engine::Ref<OrvoAdsBanner> bannerAdView;
    engine::Ref<OrvoAdsNative> nativeAdView;
    engine::Ref<OrvoAdsNativeVideo> nativeVideoAdView;
    engine::Ref<OrvoAdsVideo> videoAdView;
    engine::Ref<OrvoAdsInterstitial> interstitialAdView;  // the latest; each show clones anew
    engine::Ref<OrvoAdsInterstitialVideo> interstitialVideoAdView;

    // ---- bounds, set by the scene author ----
    size_t MaxCreativeBytes = 32u << 20;  // a downloaded creative, image or video
    ImageLimits ImageBounds;

    // Starts the house ads once: templates, the catalogue requests, the scene-change rule.
    void Initialize();

    // Prepares the next creative of one format.
    void RequestIconAd();
    void RequestBanneAd();
    void RequestInterstitialAd();
    void RequestInterstitialVideoAd();
    void RequestVideoAd();
    void RequestNativeAd();
    void RequestNativeVideoAd();

    // Shows the prepared creative of a format and prepares the next. A bool show gives false
    // whenever it shows nothing. Images are decoded on a worker thread: a headless run waits for
    // it inside the call, a window run fills the view on the frame the pictures are ready.
    void ShowIconAd();
    void ShowBannerAd();
    bool ShowInterstitialAd();
    bool ShowInterstitialVideoAd();
    // A video asked for before one is ready is shown as soon as one is, unless the scene
    // changes first.
    void ShowVideoAd();
    void ShowVideoWithPosition(float PosX, float PosY);
    bool ShowNativeAd();
    bool ShowNativeAdWithPosition(float PosX, float PosY);
    bool ShowNativeVideoAd();
    // Removes every view of the format and releases its textures; readiness is kept.
    void DestroyAd(Shared::AdTypes adType);
    void OnSceneChanged(engine::Scene current, engine::Scene next);

    // ---- the catalogue's functions ----
    static std::vector<std::string> GetLinks(int32_t project, int32_t adType,
                                             const std::vector<CrossPromoURL>& url);
    static std::optional<std::vector<std::string>> GetPromoMessages(
        int32_t project, const std::vector<PromoText>& promoText);
    // One of the entry's promo lines at random; empty (with a warning) when it has none.
    std::string GetPromoText(int adIndex);

    // ---- the cache ----
    void CacheAdTemplates();
    static bool FileExists(const std::string& path);
    static bool IsFileFresh(double hours);
    void CleanExtraAds();

    // ---- the steps of a start and of a request ----
    engine::Routine FetchProjectsMeta();
    engine::Routine ConfigureBaseAds(std::vector<int32_t> projectIds,
                                     std::vector<PromoText> promoTxt);
    void AdRequestHandler(Shared::AdTypes adType);
    void SetNextAdCounter(Shared::AdTypes adType);
    void ShuffleAdCounters();
    void AdRequestCompleted(Shared::AdTypes adType, int TotalFiles);

    // One file of a request: its link, and whether it must be a PNG or JPEG image.
    struct CreativeFile {
        std::string link;
        bool image = false;
    };
    engine::Routine AdDownloadHandler(std::string downloadURL, CreativeFile file, int32_t project,
                                      Shared::AdTypes adType, int totalFiles);

    // The catalogue request is in flight (a second Initialize meanwhile only says so).
    bool IsFetching() const { return fetch_.IsRunning(); }
    // A video asked for before one was ready waits to be shown when one is.
    bool VideoShowPending() const { return OnVideoAdReady->Contains(VideoKey()); }

  private:
    struct Format {
        std::vector<int32_t>* list = nullptr;
        int32_t* counter = nullptr;
        bool* ready = nullptr;
        int32_t* files = nullptr;
    };
    // Nothing set for a value without a house-ad format (REWARDED).
    Format FormatOf(Shared::AdTypes adType);
    void Request(Shared::AdTypes adType);
    void StartUp();
    void FetchFiles(Shared::AdTypes adType, int32_t project,
                    const std::vector<CreativeFile>& files);

    // The entry the format's last request chose; nullptr when there is none.
    const AdData* Selected(Shared::AdTypes adType, int32_t* position = nullptr);
    // The cache path of a link of the entry; none when the link is refused or the file missing.
    std::optional<std::filesystem::path> CachedFile(const AdData& entry, const std::string& link);
    bool HasTemplate(const engine::TemplateRef& original, Shared::AdTypes adType);
    template <class View>
    View* ViewFor(engine::Ref<View>& cached, const engine::TemplateRef& original, bool reuse);
    // Shows with the decoded pictures: true when the view was filled.
    using Fill = std::function<bool(std::vector<Texture>&)>;
    // Decodes the images, then runs `fill` with them, at once when headless. The format counts
    // as not ready meanwhile. `fill` runs only when every image decoded; otherwise the failure is
    // logged, the broken files are dropped from the cache and the format moves on to its next
    // creative.
    void WithImages(Shared::AdTypes adType, std::vector<std::filesystem::path> paths, Fill fill);
    // A show waiting for its pictures, owned by the routine that waits. One object rather than
    // several parameters: g++ 12 lets a lambda inside a coroutine capture the caller's copy of a
    // parameter, which is gone by the time the lambda runs.
    struct PendingShow {
        Shared::AdTypes adType = Shared::AdTypes::ICON;
        uint64_t generation = 0;
        std::unique_ptr<ImageDecodeJob> job;
        std::vector<std::filesystem::path> paths;
        Fill fill;
    };
    engine::Routine AwaitImages(std::shared_ptr<PendingShow> pending);
    void FinishImages(Shared::AdTypes adType, ImageDecodeJob::Result result,
                      const std::vector<std::filesystem::path>& paths, const Fill& fill);
    bool NativeShow(bool positioned, float PosX, float PosY);
    void ShowVideo(bool positioned, float PosX, float PosY);
    const void* VideoKey() const { return static_cast<const engine::Object*>(this); }

    engine::RoutineHandle fetch_;  // the project list and then the creative links
    bool templatesCached_ = false;
    bool subscribed_ = false;
    // Bumped by DestroyAd: a show still decoding its pictures then shows nothing.
    std::array<uint64_t, 9> generation_{};
};

}  // namespace Quillmark::OrvoAds
