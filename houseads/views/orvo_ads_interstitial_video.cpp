/*
 * Takes a video page through loading, playback and end card. CreateAd subscribes to the player and
 * starts preparation, OnVideoLoaded starts playback and both clocks, and OnVideoEnded or
 * OnVideoFailed brings in the end card. ReplayVideo returns to playback without preparing again.
 * Update drives the clocks independently: CloseTimer counts up to the close button, while
 * videoTimer counts down for the label and ring. Both advance by frame time and are not read from
 * the player's position.
 */
#include "houseads/views/orvo_ads_interstitial_video.h"

#include <cmath>

#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_view_actions.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::SharedUtils;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
void SetObjectActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// Whole seconds, halves away from zero, never below zero.
std::string WholeSeconds(double seconds) {
    // A label for 2.5 seconds reads 3 and one for 0.4 reads 0. The clamp matters in the last
    // frame, when the subtraction can take the time left below zero.
    return std::to_string(std::lround(std::max(0.0, seconds)));
}

}  // namespace

void OrvoAdsInterstitialVideo::Awake() {
    player.Reset(GetComponent<engine::VideoPlayer>());
}

void OrvoAdsInterstitialVideo::CreateAd(const std::string& name, const std::string& promo,
                                        const std::string& url, const std::string& videoURL,
                                        OrvoAds* orvoAds, Texture icon, Texture endCard) {
    _orvoAds.Reset(orvoAds);
    // Kept because the end card later replaces the picture in AdImage, and ReplayVideo needs this
    // texture to make the video visible again.
    if (Components.AdImage) InterstitialVideoTex = Components.AdImage->texture;
    endCard_ = std::move(endCard);
    SetActive(LoaderPanel, true);
    SetActive(ReplayButton, false);
    appURL = url;
    appName = name;
    SetPicture(Components.Icon, std::move(icon));
    CloseTimer = -1;
    playable_ = false;
    if (player) {
        player->url = videoURL;
        // Removing by the view's key before adding keeps a refill from leaving two handlers. Both
        // are in place before Prepare, so its result is not missed.
        player->prepareCompleted.Remove(HandlerKey(this));
        player->errorReceived.Remove(HandlerKey(this));
        player->prepareCompleted.Add([this](engine::VideoPlayer* p) { OnVideoLoaded(p); }, this);
        // Without this the page would wait for a video that never comes, with no way out.
        player->errorReceived.Add(
            [this](engine::VideoPlayer* p, std::string reason) { OnVideoFailed(p, reason); }, this);
        player->Prepare();
    }
    SetLabel(Components.Name, name);
    SetLabel(Components.PromoText, promo);
    SetObjectActive(Components.CloseBtn, false);
    SetAppRating();
    const engine::Ref<OrvoAdsInterstitialVideo> self(this);
    BindButton(Components.DownloadBtn, [self] {
        if (self) self->OpenURL();
    });
    BindButton(Components.CloseBtn, [self] {
        if (self) self->CloseInterstitial();
    });
    ReportAdDisplayed(AdTypes::INTERSTITIALVIDEO, appName);
    // Has to follow the reset of CloseTimer to -1 above. The other way round, that reset would
    // stop the countdown started here and the close button would never appear.
    if (!player) OnVideoFailed(nullptr, "the template has no video player");
}

void OrvoAdsInterstitialVideo::OnVideoLoaded(engine::VideoPlayer* source) {
    SetActive(LoaderPanel, false);
    source->Play();
    SetActive(ReplayButton, false);
    source->loopPointReached.Remove(HandlerKey(this));
    source->loopPointReached.Add([this](engine::VideoPlayer* p) { OnVideoEnded(p); }, this);
    CloseTimer = 0;
    // The length is read after preparation has finished. Both values start equal, so the ring
    // begins full.
    videoTimer = videoMaxTimer = source->length();
    playable_ = true;
    source->prepareCompleted.Remove(HandlerKey(this));
}

void OrvoAdsInterstitialVideo::Update() {
    // The exact comparison works because -1 is assigned, never computed, and counting starts at 0
    // and only goes up.
    if (CloseTimer != -1) {
        if (CloseTimer < kCloseDelay) CloseTimer += engine::Time::deltaTime();
        if (CloseTimer >= kCloseDelay) {
            CloseTimer = kCloseDelay;
            SetObjectActive(Components.CloseBtn, true);
            if (Components.CloseBtn) Components.CloseBtn->SetInteractable(true);
        }
    }
    if (videoTimer > 0) {
        videoTimer -= engine::Time::deltaTime();
        // A 20 second video with 5 seconds left gives 5 / 20 = 0.25, so the ring drains as the
        // video runs.
        if (Components.CloseFill && videoMaxTimer > 0)
            Components.CloseFill->SetFillAmount(static_cast<float>(videoTimer / videoMaxTimer));
        SetLabel(VideoTimer, WholeSeconds(videoTimer));
    } else {
        videoTimer = 0;
    }
}

void OrvoAdsInterstitialVideo::OnVideoEnded(engine::VideoPlayer* source) {
    source->loopPointReached.Remove(HandlerKey(this));
    SetObjectActive(VideoTimer, false);
    ShowEndCard();
    SetActive(ReplayButton, true);
}

// Accepts a null source, which is what CreateAd passes when there is no player. A countdown
// already running keeps its value: a failure 3 seconds into playback leaves 2 seconds to wait, not
// 5.
void OrvoAdsInterstitialVideo::OnVideoFailed(engine::VideoPlayer* source,
                                             const std::string& reason) {
    SharedUtils::ShowWarning_AL("Interstitial video cannot be played: " + reason);
    if (source) {
        source->prepareCompleted.Remove(HandlerKey(this));
        source->loopPointReached.Remove(HandlerKey(this));
    }
    playable_ = false;
    SetActive(LoaderPanel, false);
    SetActive(ReplayButton, false);
    SetObjectActive(VideoTimer, false);
    videoTimer = 0;
    ShowEndCard();
    // The close button follows after the usual countdown, as it would after playback started.
    if (CloseTimer == -1) CloseTimer = 0;
}

void OrvoAdsInterstitialVideo::ShowEndCard() {
    SetPicture(Components.AdBG, endCard_);
    SetPicture(Components.AdImage, endCard_);
}

void OrvoAdsInterstitialVideo::ReplayVideo() {
    if (!player || !playable_) return;
    player->Stop();
    player->Play();
    CloseTimer = 0;
    videoTimer = videoMaxTimer = player->length();
    SetActive(ReplayButton, false);
    SetObjectActive(VideoTimer, true);
    SetPicture(Components.AdBG, InterstitialVideoTex);
    SetPicture(Components.AdImage, InterstitialVideoTex);
    // OnVideoEnded removed this handler, so without adding it back the replay would finish with no
    // end card.
    player->loopPointReached.Remove(HandlerKey(this));
    player->loopPointReached.Add([this](engine::VideoPlayer* p) { OnVideoEnded(p); }, this);
}

void OrvoAdsInterstitialVideo::CloseInterstitial() {
    if (auto* adloom = Quillmark::Adloom::Adloom::Instance.Get()) adloom->ResetAdTimer();
    if (player) player->Release();
    if (_orvoAds)
        _orvoAds->DestroyAd(AdTypes::INTERSTITIALVIDEO);
    else
        engine::Destroy(gameObject());  // shown without a controller: close all the same
}

void OrvoAdsInterstitialVideo::SetAppRating() {
    ShowAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvoAdsInterstitialVideo::OpenURL() {
    OpenStoreLink(appURL, AdTypes::INTERSTITIALVIDEO, appName);
}
