/*
 * Asks the house-ad controller to show or destroy one format at a time and turns what came of it
 * into a short text. Nothing is kept here between calls: the controller is looked up afresh each
 * time, and its flags, pictures and lists are read through a probe of the format. A show is judged
 * by comparing the format's state before and after the call. When the pictures are still decoding,
 * the caller finishes the job by polling SettleHouseAdShow with the picture HouseAdPicture gave
 * before the show.
 */
#include "game/screens/house_ads_debug.h"

#include <cmath>
#include <vector>

#include "houseads/orvo_ads.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace screens {
namespace {

using Quillmark::Adloom::Adloom;
using Quillmark::Adloom::ALSettings;
using Quillmark::OrvoAds::OrvoAds;
using Quillmark::OrvoAds::Texture;
using Quillmark::Shared::AdTypes;

// What a show of the format reads and changes on the controller.
struct Probe {
    // Comes from the settings, the one value here not read from the controller.
    bool enabled = false;
    bool ready = false;
    // The picture a successful fill replaces with a newly decoded one; none for the video.
    const Texture* picture = nullptr;
    const std::vector<int32_t>* list = nullptr;  // the games that can serve it
};

// Kept apart from ProbeOf because ReadHouseAd needs the setting even when there is no controller
// to probe.
bool Enabled(AdTypes format) {
    switch (format) {
        case AdTypes::ICON:
            return ALSettings::EnableIconAd();
        case AdTypes::BANNER:
            return ALSettings::EnableBannerAd();
        case AdTypes::INTERSTITIAL:
            return ALSettings::EnableInterstitialAd();
        case AdTypes::INTERSTITIALVIDEO:
            return ALSettings::EnableIntersitialVideoAd();
        case AdTypes::NATIVE:
            return ALSettings::EnableNativeAd();
        case AdTypes::NATIVEVIDEO:
            return ALSettings::EnableNativeVideoAd();
        case AdTypes::VIDEO:
            return ALSettings::EnableVideoAd();
        default:
            return false;
    }
}

// The flags are copied, but picture and list point into the controller, so a probe must not
// outlive it and its picture pointer sees later changes. The two interstitial formats share one
// picture field, and so do the two native ones. A format without a house ad gets the defaults:
// both flags false, both pointers null.
Probe ProbeOf(const OrvoAds& o, AdTypes format) {
    const bool on = Enabled(format);
    switch (format) {
        case AdTypes::ICON:
            return {on, o.isIconAdReady, &o.icon, &o.IconAds};
        case AdTypes::BANNER:
            return {on, o.isBannerAdReady, &o.bannerIcon, &o.BannerAds};
        case AdTypes::INTERSTITIAL:
            return {on, o.isInterstitialAdReady, &o.interstitialIcon, &o.InterstitialAds};
        case AdTypes::INTERSTITIALVIDEO:
            return {on, o.isInterstitialVideoAdReady, &o.interstitialIcon, &o.InterstitialVideoAds};
        case AdTypes::NATIVE:
            return {on, o.isNativeAdReady, &o.nativeIcon, &o.NativeAds};
        case AdTypes::NATIVEVIDEO:
            return {on, o.isNativeVideoAdReady, &o.nativeIcon, &o.NativeVideoAds};
        case AdTypes::VIDEO:
            return {on, o.isVideoAdReady, nullptr, &o.VideoAds};
        default:
            return {};
    }
}

template <class View>
int Count() {
    return static_cast<int>(engine::FindObjectsOfType<View>(true).size());
}

// Adds a plain "s" unless n is 1: 1 and "view" give "1 view", 3 give "3 views".
std::string Plural(int n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

std::string HouseAdName(AdTypes format) {
    switch (format) {
        case AdTypes::ICON:
            return "Icon";
        case AdTypes::BANNER:
            return "Banner";
        case AdTypes::INTERSTITIAL:
            return "Interstitial";
        case AdTypes::INTERSTITIALVIDEO:
            return "Interstitial video";
        case AdTypes::NATIVE:
            return "Native";
        case AdTypes::NATIVEVIDEO:
            return "Native video";
        case AdTypes::VIDEO:
            return "Video";
        default:
            return Quillmark::Shared::ToString(format);
    }
}

// The controller is looked for on the mediation object itself, so without a mediation instance
// there is none, and callers must test for nullptr.
OrvoAds* FindHouseAds() {
    Adloom* adloom = Adloom::Instance.Get();
    return adloom ? adloom->gameObject()->GetComponent<OrvoAds>() : nullptr;
}

int HouseAdViews(AdTypes format) {
    switch (format) {
        case AdTypes::ICON:
            return Count<OrvoAdsIcon>();
        case AdTypes::BANNER:
            return Count<OrvoAdsBanner>();
        case AdTypes::INTERSTITIAL:
            return Count<OrvoAdsInterstitial>();
        case AdTypes::INTERSTITIALVIDEO:
            return Count<OrvoAdsInterstitialVideo>();
        case AdTypes::NATIVE:
            return Count<OrvoAdsNative>();
        case AdTypes::NATIVEVIDEO:
            return Count<OrvoAdsNativeVideo>();
        case AdTypes::VIDEO:
            return Count<OrvoAdsVideo>();
        default:
            return 0;
    }
}

HouseAdStatus ReadHouseAd(const OrvoAds* controller, AdTypes format) {
    // Views are counted before the controller is tested, so they are reported even without one.
    HouseAdStatus s{.format = format, .views = HouseAdViews(format)};
    if (!controller) {
        s.enabled = Enabled(format);
        return s;
    }
    const Probe p = ProbeOf(*controller, format);
    s.enabled = p.enabled;
    s.ready = p.ready;
    // The list is null for a format without a house ad, hence the test before empty().
    s.inCatalogue = p.list && !p.list->empty();
    s.waiting = format == AdTypes::VIDEO && controller->VideoShowPending();
    return s;
}

std::string ShowHouseAd(AdTypes format) {
    OrvoAds* orvo = FindHouseAds();
    if (!orvo) return "no house-ad controller";
    const bool fullScreen = format == AdTypes::INTERSTITIAL || format == AdTypes::INTERSTITIALVIDEO;
    // The interstitials' gate is the mediation controller's interval, checked first by the show.
    const bool gateOpen = !fullScreen || Adloom::CanShowAd();
    // Read before the show, like the gate, so the message describes what the show met and not what
    // it changed.
    const double interval = Adloom::Instance ? Adloom::Instance->IntervalLeft() : 0;
    const Probe before = ProbeOf(*orvo, format);
    // The handle has to be copied out: before.picture points at the very field a fill overwrites,
    // so reading through it after the show would give the new picture.
    const Texture picture = before.picture ? *before.picture : nullptr;
    // Stays true for the icon, banner and video, whose result is not taken from the show call.
    bool accepted = true;
    switch (format) {
        case AdTypes::ICON:
            orvo->ShowIconAd();
            break;
        case AdTypes::BANNER:
            orvo->ShowBannerAd();
            break;
        case AdTypes::INTERSTITIAL:
            accepted = orvo->ShowInterstitialAd();
            break;
        case AdTypes::INTERSTITIALVIDEO:
            accepted = orvo->ShowInterstitialVideoAd();
            break;
        case AdTypes::NATIVE:
            accepted = orvo->ShowNativeAd();
            break;
        case AdTypes::NATIVEVIDEO:
            accepted = orvo->ShowNativeVideoAd();
            break;
        case AdTypes::VIDEO:
            orvo->ShowVideoAd();
            break;
        default:
            return "not a house-ad format";
    }
    // The reasons are tested in order and the first that holds is given. The seconds are rounded
    // up, so 12.2 reads as 13 and 0.4 as 1, never as 0 while time is left.
    if (!gateOpen)
        return interval > 0 ? "not shown: the interval has " +
                                  std::to_string(static_cast<long>(std::ceil(interval))) + " s left"
                            : std::string("not shown: the interval between full-screen ads");
    if (!before.enabled) return "not shown: off in the settings";
    // The video has no picture to compare, so its outcome is read from the pending flag and the
    // number of views.
    if (format == AdTypes::VIDEO) {
        // A video asked for too early waits for the next one to be ready.
        if (orvo->VideoShowPending()) return "not ready: it shows as soon as one is";
        if (HouseAdViews(format) > 0) return "shown";
    }
    if (!orvo->isInitialized) return "not shown: no catalogue yet";
    if (!before.ready) return "not shown: none ready";
    // The video must leave here, because its picture pointer is null and the lines below
    // dereference it.
    if (format == AdTypes::VIDEO) return "not shown: see the log";
    const Probe after = ProbeOf(*orvo, format);
    if (accepted && *after.picture && *after.picture != picture) return "shown";
    // In a window the pictures are decoded off the main thread; the format waits meanwhile.
    if (accepted && !engine::Application::isHeadless() && !after.ready) return kDecodingPictures;
    // Left for a refused show, or an accepted one that brought no new picture and is not waiting
    // for a decode.
    return "not shown: file or template missing, see log";
}

// To be taken before ShowHouseAd and handed to SettleHouseAdShow later. It is null for the video,
// which has no picture.
std::shared_ptr<const void> HouseAdPicture(AdTypes format) {
    const OrvoAds* orvo = FindHouseAds();
    if (!orvo) return nullptr;
    const Probe p = ProbeOf(*orvo, format);
    return p.picture ? *p.picture : nullptr;
}

// An empty result means the show is still undecided and the caller should ask again.
std::optional<std::string> SettleHouseAdShow(AdTypes format,
                                             const std::shared_ptr<const void>& before) {
    const OrvoAds* orvo = FindHouseAds();
    if (!orvo) return "no house-ad controller";
    const std::shared_ptr<const void> now = HouseAdPicture(format);
    // Tested before the ready flag, so a show that brought a new picture counts as shown even if
    // the format is ready again. Holding the old picture in before keeps its address from being
    // reused, so differing pointers do mean a new picture.
    if (now && now != before) return "shown";
    // The format waits while its pictures decode; ready again without a new picture, the show
    // gave up: the format was destroyed meanwhile, or a picture was broken (which the log says).
    if (ProbeOf(*orvo, format).ready) return "not shown: destroyed or a broken picture";
    return std::nullopt;
}

std::string DestroyHouseAd(AdTypes format) {
    OrvoAds* orvo = FindHouseAds();
    if (!orvo) return "no house-ad controller";
    // Counted before the destroy, since the views may be gone afterwards. The controller is told
    // to destroy even when the count is 0; only the text differs.
    const int views = HouseAdViews(format);
    orvo->DestroyAd(format);
    if (views == 0) return "none on screen";
    return "destroyed " + Plural(views, "view");
}

}  // namespace screens
