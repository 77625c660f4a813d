/*
 * Fills a card whose picture is a video and keeps it going from one video to the next. BuildAd
 * shows the loader, subscribes to the player and starts preparation; OnVideoLoaded then hides the
 * loader and plays. At the end OnVideoEnded asks the controller for another video, which brings
 * control back to a fill. Each handler is registered for one stage and dropped when that stage is
 * over, except the error handler, which stays until the next fill.
 */
#include "houseads/views/orvo_ads_native_video.h"

#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_view_actions.h"
#include "kit/shared/shared_utils.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::SharedUtils;

void OrvoAdsNativeVideo::Awake() {
    player.Reset(GetComponent<engine::VideoPlayer>());
}

void OrvoAdsNativeVideo::CreateAd(OrvoAds* orvoAds, const std::string& name,
                                  const std::string& promo, const std::string& videoURL,
                                  const std::string& url, Texture icon) {
    _orvoAds.Reset(orvoAds);
    // BuildAd takes the store link before the video path, the reverse of this method's own
    // parameters. Both are strings, so the compiler would accept them swapped.
    BuildAd(name, promo, url, videoURL, std::move(icon));
}

void OrvoAdsNativeVideo::CreateAdWithPosition(OrvoAds* orvoAds, float PosX, float PosY,
                                              const std::string& name, const std::string& promo,
                                              const std::string& videoURL, const std::string& url,
                                              Texture icon) {
    _orvoAds.Reset(orvoAds);
    BuildAd(name, promo, url, videoURL, std::move(icon));
    NativeObject.Reset(ViewRectOf(gameObject()));
    if (NativeObject) PlaceAtScreenPoint(*NativeObject, PosX, PosY);
}

void OrvoAdsNativeVideo::BuildAd(const std::string& name, const std::string& promo,
                                 const std::string& url, const std::string& videoURL,
                                 Texture icon) {
    if (LoaderPanel) LoaderPanel->SetActive(true);
    appURL = url;
    appName = name;
    SetPicture(Components.Icon, std::move(icon));
    if (player) {
        player->url = videoURL;
        // A refill replaces whatever the previous video was waiting for.
        player->prepareCompleted.Remove(HandlerKey(this));
        player->loopPointReached.Remove(HandlerKey(this));
        player->errorReceived.Remove(HandlerKey(this));
        player->prepareCompleted.Add([this](engine::VideoPlayer* p) { OnVideoLoaded(p); }, this);
        player->errorReceived.Add(
            [this](engine::VideoPlayer* p, std::string reason) { OnVideoFailed(p, reason); }, this);
        // Called once the handlers are in place, so that neither success nor failure can go
        // unheard.
        player->Prepare();
    }
    SetLabel(Components.Name, name);
    SetLabel(Components.PromoText, promo);
    SetAppRating();
    BindButton(Components.DownloadBtn, [view = engine::Ref<OrvoAdsNativeVideo>(this)] {
        if (view) view->OpenURL();
    });
    // Video cards are reported, and their store links opened, under the same ad type as the
    // picture cards.
    ReportAdDisplayed(AdTypes::NATIVE, appName);
}

void OrvoAdsNativeVideo::OnVideoLoaded(engine::VideoPlayer* source) {
    if (LoaderPanel) LoaderPanel->SetActive(false);
    source->Play();
    source->loopPointReached.Remove(HandlerKey(this));
    source->loopPointReached.Add([this](engine::VideoPlayer* p) { OnVideoEnded(p); }, this);
    // One preparation starts playback once; BuildAd adds the handler again for the next video.
    source->prepareCompleted.Remove(HandlerKey(this));
}

void OrvoAdsNativeVideo::OnVideoEnded(engine::VideoPlayer* source) {
    // Dropped before the controller is asked, because the refill goes through BuildAd on this same
    // player and sets up handlers of its own.
    source->loopPointReached.Remove(HandlerKey(this));
    // Refills this view with the next native video; with none ready it stays on its last frame.
    if (_orvoAds) _orvoAds->ShowNativeVideoAd();
}

// Expects a real source, unlike the interstitial video's handler, as it is reached only from the
// player's own event. It does not ask the controller for another video.
void OrvoAdsNativeVideo::OnVideoFailed(engine::VideoPlayer* source, const std::string& reason) {
    SharedUtils::ShowWarning_AL("Native video cannot be played: " + reason);
    source->prepareCompleted.Remove(HandlerKey(this));
    // The card still shows the game and its download button, only without the loader.
    if (LoaderPanel) LoaderPanel->SetActive(false);
}

void OrvoAdsNativeVideo::SetAppRating() {
    ShowAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvoAdsNativeVideo::OpenURL() {
    OpenStoreLink(appURL, AdTypes::NATIVE, appName);
}
