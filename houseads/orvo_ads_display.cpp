// The showing side of the house-ad controller: one show per format, DestroyAd and the
// scene-change rule. A show displays exactly the creative that the format's last request
// prepared and then requests the next one.
#include "houseads/creative_cache.h"
#include "houseads/cross_promo_replies.h"
#include "houseads/orvo_ads.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/data/files.h"
#include "platform/net/log_excerpt.h"

namespace Quillmark::OrvoAds {

using Adloom::ALSettings;
using Shared::AdTypes;
using Shared::SharedUtils;
namespace fs = std::filesystem;

namespace {

// Logged by both interstitial shows when CanShowAd refuses. The 30 is only wording: the decision
// is made in CanShowAd, so changing this text does not change the wait.
constexpr const char* kTooEarly = "Cannot show interstitial before 30 seconds !";

// Index of a format in generation_, which has nine entries. A value outside 0 to 8 falls back to
// entry 0 rather than reaching past the array; a negative one turns into a huge size_t in the cast
// and takes the same fallback.
size_t Slot(AdTypes adType) {
    const auto value = static_cast<size_t>(adType);
    return value < 9 ? value : 0;
}

// Gives nullptr for a counter outside the list, so an entry without links, or a counter still at
// -1, reads as "no file". The pointer refers into the caller's vector and holds only while that
// vector is unchanged.
const std::string* LinkAt(const std::vector<std::string>& links, int32_t at) {
    if (at < 0 || static_cast<size_t>(at) >= links.size()) return nullptr;
    return &links[at];
}

// Finds the views by type instead of through the cached Ref members, because a format can have
// several views at once: each interstitial show makes a new one.
template <class View>
void DestroyViews(bool releasePlayer) {
    for (View* view : engine::FindObjectsOfType<View>(true)) {
        // Decided at compile time, so view types without a player member still compile; for them
        // releasePlayer has no effect.
        if constexpr (requires { view->player; }) {
            if (releasePlayer && view->player) view->player->Release();
        }
        // The whole game object goes, not just the view component, since ViewFor created the
        // object from a template.
        engine::Destroy(view->gameObject());
    }
}

}  // namespace

// Resolves two levels of index: the format's counter is a place in its list, and the list element
// is a place in adData. With BannerAds {2, 0, 5} and currentBanner 1, the result is adData[0] and
// position becomes 0. Both levels are range-checked, and position is left untouched when nullptr
// is returned.
const AdData* OrvoAds::Selected(AdTypes adType, int32_t* position) {
    const Format f = FormatOf(adType);
    if (!f.list || *f.counter < 0 || static_cast<size_t>(*f.counter) >= f.list->size())
        return nullptr;
    const int32_t at = (*f.list)[*f.counter];
    if (at < 0 || static_cast<size_t>(at) >= adData.size()) return nullptr;
    if (position) *position = at;
    return &adData[at];
}

// The link is checked against the entry's own project before a path is built from it. For project
// 40, "40/icon.png" passes, while "41/icon.png" and "40/../x.png" give nullopt without the disk
// being consulted.
std::optional<fs::path> OrvoAds::CachedFile(const AdData& entry, const std::string& link) {
    if (!RefuseCreativeLink(link, entry.project).empty()) return std::nullopt;
    fs::path path = CreativeCache::CachePath(link);
    if (!CreativeCache::FileExists(path)) return std::nullopt;
    return path;
}

// The shows call this before ViewFor, which dereferences the template both to clone it and to name
// it in its warning, and so relies on it being set.
bool OrvoAds::HasTemplate(const engine::TemplateRef& original, AdTypes adType) {
    if (original) return true;
    SharedUtils::ShowWarning_AL("There is no " + Shared::ToString(adType) +
                                " house-ad template for the " +
                                Shared::ToString(SharedUtils::GameOrientation.get()) +
                                " orientation; the ad is not shown.");
    return false;
}

// With reuse, the view already on screen is refilled and no second one appears; without it, or
// when no view is left, the template is cloned. A clone that lacks the expected view component is
// destroyed again, so a wrong template leaves no stray object in the scene, and cached keeps its
// old value.
template <class View>
View* OrvoAds::ViewFor(engine::Ref<View>& cached, const engine::TemplateRef& original, bool reuse) {
    if (reuse && cached) return cached.Get();
    engine::GameObject* object = engine::Instantiate(original);
    View* view = object ? object->GetComponent<View>() : nullptr;
    if (!view) {
        if (object) engine::Destroy(object);
        SharedUtils::ShowWarning_AL("The house-ad template " + original->path() +
                                    " carries no view; the ad is not shown.");
        return nullptr;
    }
    cached.Reset(view);
    return view;
}

// The common path of every show that needs pictures. The ready flag drops first, so a second show
// of the same format is turned away while this one decodes. It comes back through AwaitImages or
// FinishImages when nothing was shown, or through the request that follows.
void OrvoAds::WithImages(AdTypes adType, std::vector<fs::path> paths, Fill fill) {
    if (bool* ready = FormatOf(adType).ready) *ready = false;
    auto pending = std::make_shared<PendingShow>();
    pending->adType = adType;
    // Remembered so that AwaitImages can tell whether DestroyAd ran for this format during the
    // decoding.
    pending->generation = generation_[Slot(adType)];
    // The job must be built before the next line moves paths away.
    pending->job = std::make_unique<ImageDecodeJob>(paths, ImageBounds);
    pending->paths = std::move(paths);
    pending->fill = std::move(fill);
    // Without a window the result is taken on the spot, so fill or the failure handling has
    // finished before the show returns.
    if (engine::Application::isHeadless()) {
        FinishImages(adType, pending->job->Take(), pending->paths, pending->fill);
        return;
    }
    StartCoroutine(AwaitImages(std::move(pending)));
}

// The coroutine holds the shared pending object for its whole life, which keeps the job behind the
// raw pointer alive while the wait condition polls it.
engine::Routine OrvoAds::AwaitImages(std::shared_ptr<PendingShow> pending) {
    ImageDecodeJob* job = pending->job.get();
    co_await engine::WaitUntil{[job] { return job->IsDone(); }};
    // A show that noted generation 3 finds 4 here after one DestroyAd of its format, and gives up.
    // Destroying another format bumps a different entry and does not stop it.
    if (generation_[Slot(pending->adType)] != pending->generation) {
        // Destroyed meanwhile: nothing is shown and the prepared creative stays ready.
        if (bool* ready = FormatOf(pending->adType).ready) *ready = true;
        co_return;
    }
    FinishImages(pending->adType, job->Take(), pending->paths, pending->fill);
}

// Ends a show in one of three ways: a picture failed and the format requests another creative;
// fill succeeded and has itself requested the next one; or fill found no view and the same
// creative becomes ready again.
void OrvoAds::FinishImages(AdTypes adType, ImageDecodeJob::Result result,
                           const std::vector<fs::path>& paths, const Fill& fill) {
    // A result with fewer or more textures than paths counts as a failure even if each texture
    // present is good, because fill indexes the textures by the position of their path.
    bool decoded = result.textures.size() == paths.size();
    for (size_t i = 0; i < result.textures.size() && i < paths.size(); ++i) {
        // The loop carries on after a failure, so with two broken pictures both are logged and
        // both files removed in one go.
        if (result.textures[i]) continue;
        decoded = false;
        SharedUtils::ShowError_AL("A house-ad creative cannot be shown: " +
                                  net::LogExcerpt(result.errors[i]));
        // Fetched again by the next request that needs it.
        std::string ignored;
        // The outcome of the removal is ignored: the creative is already given up for this show,
        // and the request below is made either way.
        data::RemoveFile(paths[i], &ignored);
    }
    if (!decoded) {
        // The ready flag is still false from WithImages at this point, so the format stays
        // unavailable until a request completes.
        Request(adType);
        return;
    }
    // False means that no view could be made. The files decoded properly, so the prepared creative
    // is kept for a later show instead of being skipped.
    if (!fill(result.textures)) {
        if (bool* ready = FormatOf(adType).ready) *ready = true;
    }
}

// ---- the image formats -------------------------------------------------------------------------

void OrvoAds::ShowIconAd() {
    if (!ALSettings::EnableIconAd() || !isIconAdReady) {
        SharedUtils::ShowWarning_AL("Icon Ad either not enabled or not ready!");
        return;
    }
    if (!HasTemplate(IconAdTemplate, AdTypes::ICON)) return;
    const AdData* e = Selected(AdTypes::ICON);
    if (!e) return;
    const auto iconPath = CachedFile(*e, e->iconFileLink);
    if (!iconPath) return;
    // The icon on screen is released only once its successor has been read.
    WithImages(AdTypes::ICON, {*iconPath},
               [this, name = e->name, url = e->downloadLink](std::vector<Texture>& t) {
                   // In a window run this executes on a later frame, so it works from copies of
                   // the name and link and not from e, which points into adData.
                   icon = t[0];
                   auto* view = ViewFor(iconAdView, IconAdTemplate, true);
                   if (!view) return false;
                   view->CreateAd(this, name, url, icon);
                   // Requested only after the view is filled. When there is no view, the return
                   // above skips this and the current creative stays selected.
                   RequestIconAd();
                   return true;
               });
}

void OrvoAds::ShowBannerAd() {
    if (!ALSettings::EnableBannerAd() || !isBannerAdReady) {
        SharedUtils::ShowWarning_AL("Banner Ad either not enabled or not ready!");
        return;
    }
    if (!HasTemplate(BannerAdTemplate, AdTypes::BANNER)) return;
    bannerIcon.reset();
    // Selected fills this with the entry's place in adData, which is the index GetPromoText needs,
    // not the place in BannerAds.
    int32_t position = 0;
    const AdData* e = Selected(AdTypes::BANNER, &position);
    if (!e) return;
    const auto iconPath = CachedFile(*e, e->iconFileLink);
    if (!iconPath) return;
    WithImages(AdTypes::BANNER, {*iconPath},
               [this, name = e->name, url = e->downloadLink,
                promo = GetPromoText(position)](std::vector<Texture>& t) {
                   bannerIcon = t[0];
                   auto* view = ViewFor(bannerAdView, BannerAdTemplate, true);
                   if (!view) return false;
                   view->CreateAd(bannerIcon, name, promo, url);
                   RequestBanneAd();
                   return true;
               });
}

bool OrvoAds::ShowInterstitialAd() {
    // Checked ahead of the enabled and ready tests, so a show that comes too early is reported as
    // such even when no creative is prepared.
    if (!Adloom::Adloom::CanShowAd()) {
        SharedUtils::ShowMessage_AL(kTooEarly);
        return false;
    }
    if (!ALSettings::EnableInterstitialAd() || !isInterstitialAdReady) {
        SharedUtils::ShowWarning_AL("Interstitial Ad either not enabled or not ready!");
        return false;
    }
    if (!HasTemplate(InterstitialAdTemplate, AdTypes::INTERSTITIAL)) return false;
    interstitialIcon.reset();
    interstitialAdImage.reset();
    int32_t position = 0;
    const AdData* e = Selected(AdTypes::INTERSTITIAL, &position);
    if (!e) return false;
    const std::string* imageLink = LinkAt(e->interstitialFileLink, e->interstitialFileCounter);
    const auto iconPath = CachedFile(*e, e->iconFileLink);
    const auto imagePath = imageLink ? CachedFile(*e, *imageLink) : std::nullopt;
    // The icon and the picture are both required; nothing is decoded and no view is made when
    // either is missing from the cache.
    if (!iconPath || !imagePath) return false;
    WithImages(AdTypes::INTERSTITIAL, {*iconPath, *imagePath},
               [this, name = e->name, url = e->downloadLink,
                promo = GetPromoText(position)](std::vector<Texture>& t) {
                   // The textures come in the order of the paths given to WithImages, icon first.
                   // FinishImages calls this only with one texture per path, so t[1] exists.
                   interstitialIcon = t[0];
                   interstitialAdImage = t[1];
                   // Not reused: each show gets its own clone, and the member then refers to the
                   // newest. Earlier clones are reached by DestroyAd through their type.
                   auto* view = ViewFor(interstitialAdView, InterstitialAdTemplate, false);
                   if (!view) return false;
                   view->CreateAd(name, promo, url, this, interstitialIcon, interstitialAdImage);
                   RequestInterstitialAd();
                   return true;
               });
    return true;
}

bool OrvoAds::ShowInterstitialVideoAd() {
    if (!Adloom::Adloom::CanShowAd()) {
        SharedUtils::ShowMessage_AL(kTooEarly);
        return false;
    }
    if (!ALSettings::EnableIntersitialVideoAd() || !isInterstitialVideoAdReady) {
        SharedUtils::ShowWarning_AL("Interstitial Video Ad either not enabled or not ready!");
        return false;
    }
    if (!HasTemplate(InterstitialVideoAdTemplate, AdTypes::INTERSTITIALVIDEO)) return false;
    interstitialIcon.reset();
    interstitialAdImage.reset();
    int32_t position = 0;
    const AdData* e = Selected(AdTypes::INTERSTITIALVIDEO, &position);
    if (!e) return false;
    const std::string* imageLink = LinkAt(e->interstitialFileLink, e->interstitialFileCounter);
    const std::string* videoLink = LinkAt(e->interstitialVideoLink, e->interstitialVideoCounter);
    const auto iconPath = CachedFile(*e, e->iconFileLink);
    const auto imagePath = imageLink ? CachedFile(*e, *imageLink) : std::nullopt;
    const auto videoPath = videoLink ? CachedFile(*e, *videoLink) : std::nullopt;
    if (!iconPath || !imagePath || !videoPath) return false;
    // Only the two pictures are decoded beforehand. The video is handed to the view as a file
    // path, so a damaged video is not noticed at this stage.
    WithImages(
        AdTypes::INTERSTITIALVIDEO, {*iconPath, *imagePath},
        [this, name = e->name, url = e->downloadLink, promo = GetPromoText(position),
         video = videoPath->string()](std::vector<Texture>& t) {
            interstitialIcon = t[0];
            interstitialAdImage = t[1];
            auto* view = ViewFor(interstitialVideoAdView, InterstitialVideoAdTemplate, false);
            if (!view) return false;
            view->CreateAd(name, promo, url, video, this, interstitialIcon, interstitialAdImage);
            RequestInterstitialVideoAd();
            return true;
        });
    return true;
}

bool OrvoAds::ShowNativeAd() {
    return NativeShow(false, 0, 0);
}

bool OrvoAds::ShowNativeAdWithPosition(float PosX, float PosY) {
    return NativeShow(true, PosX, PosY);
}

// Shared body of both native shows; PosX and PosY matter only when positioned is true. The format
// has no pictures of its own here and uses the entry's interstitial link and counter.
bool OrvoAds::NativeShow(bool positioned, float PosX, float PosY) {
    if (!ALSettings::EnableNativeAd() || !isNativeAdReady) {
        SharedUtils::ShowWarning_AL("Native Ad either not enabled or not ready!");
        return false;
    }
    if (!HasTemplate(NativeAdTemplate, AdTypes::NATIVE)) return false;
    nativeAdImage.reset();
    nativeIcon.reset();
    int32_t position = 0;
    const AdData* e = Selected(AdTypes::NATIVE, &position);
    if (!e) return false;
    const std::string* imageLink = LinkAt(e->interstitialFileLink, e->interstitialFileCounter);
    const auto iconPath = CachedFile(*e, e->iconFileLink);
    const auto imagePath = imageLink ? CachedFile(*e, *imageLink) : std::nullopt;
    if (!iconPath || !imagePath) return false;
    WithImages(AdTypes::NATIVE, {*iconPath, *imagePath},
               [this, positioned, PosX, PosY, name = e->name, url = e->downloadLink,
                promo = GetPromoText(position)](std::vector<Texture>& t) {
                   nativeIcon = t[0];
                   nativeAdImage = t[1];
                   auto* view = ViewFor(nativeAdView, NativeAdTemplate, true);
                   if (!view) return false;
                   if (positioned)
                       view->CreateAdWithPosition(this, PosX, PosY, name, promo, url, nativeIcon,
                                                  nativeAdImage);
                   else
                       view->CreateAd(this, name, promo, url, nativeIcon, nativeAdImage);
                   RequestNativeAd();
                   return true;
               });
    return true;
}

bool OrvoAds::ShowNativeVideoAd() {
    if (!ALSettings::EnableNativeVideoAd() || !isNativeVideoAdReady) {
        SharedUtils::ShowWarning_AL("Native Video Ad either not enabled or not ready!");
        return false;
    }
    if (!HasTemplate(NativeVideoAdTemplate, AdTypes::NATIVEVIDEO)) return false;
    nativeIcon.reset();
    int32_t position = 0;
    const AdData* e = Selected(AdTypes::NATIVEVIDEO, &position);
    if (!e) return false;
    const std::string* videoLink = LinkAt(e->interstitialVideoLink, e->interstitialVideoCounter);
    const auto iconPath = CachedFile(*e, e->iconFileLink);
    const auto videoPath = videoLink ? CachedFile(*e, *videoLink) : std::nullopt;
    if (!iconPath || !videoPath) return false;
    // Just the icon is decoded, so the texture list has a single element; the video travels as a
    // path.
    WithImages(AdTypes::NATIVEVIDEO, {*iconPath},
               [this, name = e->name, url = e->downloadLink, promo = GetPromoText(position),
                video = videoPath->string()](std::vector<Texture>& t) {
                   nativeIcon = t[0];
                   auto* view = ViewFor(nativeVideoAdView, NativeVideoAdTemplate, true);
                   if (!view) return false;
                   view->CreateAd(this, name, promo, video, url, nativeIcon);
                   RequestNativeVideoAd();
                   return true;
               });
    return true;
}

// ---- the video format --------------------------------------------------------------------------

void OrvoAds::ShowVideoAd() {
    ShowVideo(false, 0, 0);
}

void OrvoAds::ShowVideoWithPosition(float PosX, float PosY) {
    ShowVideo(true, PosX, PosY);
}

// Runs entirely within the call, with no decoding step, so it reads the entry directly. It either
// plays the prepared video or leaves one deferred show behind.
void OrvoAds::ShowVideo(bool positioned, float PosX, float PosY) {
    // Clears an earlier deferral first, so repeated calls before a video is ready leave one
    // waiting show and not one per call. It also unhooks the deferred call itself when the event
    // brings it here.
    OnVideoAdReady->Remove(VideoKey());
    if (!ALSettings::EnableVideoAd()) {
        SharedUtils::ShowWarning_AL(positioned ? "Video Ad not enabled !"
                                               : "Video Ad either not enabled or not ready!");
        return;
    }
    // Waiting for a video that could never be shown would keep a show pending for nothing.
    if (!HasTemplate(VideoAdTemplate, AdTypes::VIDEO)) return;
    const AdData* e = Selected(AdTypes::VIDEO);
    const std::string* videoLink = e ? LinkAt(e->videoFileLink, e->videoFileCounter) : nullptr;
    // videoLink is null whenever e is, so the entry is dereferenced only when it exists.
    const auto videoPath = videoLink ? CachedFile(*e, *videoLink) : std::nullopt;
    if (isVideoAdReady && videoPath) {
        auto* view = ViewFor(videoAdView, VideoAdTemplate, true);
        if (!view) return;
        if (positioned)
            view->CreateAdWithPosition(PosX, PosY, videoPath->string(), e->name, e->downloadLink,
                                       this);
        else
            view->CreateAd(videoPath->string(), e->name, e->downloadLink, this);
        // Comes after the view has taken the name and link through e, since a request may choose a
        // different creative.
        RequestVideoAd();
        // Drops a deferral added since the first Remove, for instance by a nested show, so that
        // this show is not followed by a second one.
        OnVideoAdReady->Remove(VideoKey());
        return;
    }
    // Deferred without the position: the view then plays at its own place.
    OnVideoAdReady->Add([this] { ShowVideoAd(); }, static_cast<const engine::Object*>(this));
    SharedUtils::ShowWarning_AL("Video Ad not ready yet!");
}

// ---- lifetime ----------------------------------------------------------------------------------

void OrvoAds::DestroyAd(AdTypes adType) {
    // Bumped before the views go, and also when none exist, because a show still decoding has no
    // view to destroy yet and can only be stopped this way.
    ++generation_[Slot(adType)];
    switch (adType) {
        case AdTypes::ICON:
            DestroyViews<OrvoAdsIcon>(false);
            icon.reset();
            break;
        case AdTypes::BANNER:
            DestroyViews<OrvoAdsBanner>(false);
            bannerIcon.reset();
            break;
        case AdTypes::INTERSTITIAL:
            DestroyViews<OrvoAdsInterstitial>(false);
            interstitialIcon.reset();
            interstitialAdImage.reset();
            break;
        case AdTypes::INTERSTITIALVIDEO:
            DestroyViews<OrvoAdsInterstitialVideo>(false);
            interstitialIcon.reset();
            interstitialAdImage.reset();
            break;
        case AdTypes::NATIVE:
            DestroyViews<OrvoAdsNative>(false);
            nativeIcon.reset();
            nativeAdImage.reset();
            break;
        case AdTypes::NATIVEVIDEO:
            // The two formats that play through a view's player pass true, so the player is
            // released before its object is destroyed.
            DestroyViews<OrvoAdsNativeVideo>(true);
            nativeIcon.reset();
            nativeAdImage.reset();
            break;
        case AdTypes::VIDEO:
            DestroyViews<OrvoAdsVideo>(true);
            break;
        // A value without a case here has no views or textures to drop.
        default:
            break;
    }
}

void OrvoAds::OnSceneChanged(engine::Scene, engine::Scene next) {
    // Entering the main menu keeps a waiting video show; entering another scene cancels it. Views
    // already on screen are not touched here.
    if (next.name == "MainMenu") return;
    OnVideoAdReady->Remove(VideoKey());
}

}  // namespace Quillmark::OrvoAds
