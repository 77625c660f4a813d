/*
 * Fills a full-screen page and keeps its close button locked while Update counts Timer up to
 * kCloseDelay. CreateAd starts the count at zero, so a refill locks the page again. Closing goes
 * through the controller when there is one, and both buttons work from fields stored at fill time.
 */
#include "houseads/views/orvo_ads_interstitial.h"

#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_view_actions.h"
#include "mediation/adloom.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;

void OrvoAdsInterstitial::CreateAd(const std::string& name, const std::string& promo,
                                   const std::string& url, OrvoAds* orvoAds, Texture icon,
                                   Texture adImage) {
    _orvoAds.Reset(orvoAds);
    appURL = url;
    appName = name;
    SetPicture(Components.Icon, std::move(icon));
    // The background takes a copy of the shared pointer and the main image takes the original. The
    // move has to stay on the last use, or the other widget would be handed an empty texture.
    SetPicture(Components.AdBG, adImage);
    SetPicture(Components.AdImage, std::move(adImage));
    SetLabel(Components.Name, name);
    SetLabel(Components.PromoText, promo);
    SetAppRating();
    Timer = 0;
    if (Components.CloseBtn) Components.CloseBtn->SetInteractable(false);
    if (Components.CloseFill) Components.CloseFill->SetFillAmount(0);
    const engine::Ref<OrvoAdsInterstitial> self(this);
    BindButton(Components.DownloadBtn, [self] {
        if (self) self->OpenURL();
    });
    BindButton(Components.CloseBtn, [self] {
        if (self) self->CloseInterstitial();
    });
    ReportAdDisplayed(AdTypes::INTERSTITIAL, appName);
}

void OrvoAdsInterstitial::Update() {
    if (Timer < kCloseDelay) Timer += engine::Time::deltaTime();
    // Unlocks in the frame the countdown reaches its end, not one frame later.
    if (Timer >= kCloseDelay) {
        // Pinned to the limit, so frames after the unlock add no more time and just repeat the
        // same settings.
        Timer = kCloseDelay;
        if (Components.CloseFill) Components.CloseFill->SetFillAmount(1);
        if (Components.CloseBtn) Components.CloseBtn->SetInteractable(true);
    } else if (Components.CloseFill) {
        // With the 3 second delay, a Timer of 1.5 fills half the ring.
        Components.CloseFill->SetFillAmount(Timer / kCloseDelay);
    }
}

void OrvoAdsInterstitial::CloseInterstitial() {
    if (auto* adloom = Quillmark::Adloom::Adloom::Instance.Get()) adloom->ResetAdTimer();
    if (_orvoAds)
        _orvoAds->DestroyAd(AdTypes::INTERSTITIAL);
    else
        engine::Destroy(gameObject());  // shown without a controller: close all the same
}

void OrvoAdsInterstitial::SetAppRating() {
    ShowAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvoAdsInterstitial::OpenURL() {
    OpenStoreLink(appURL, AdTypes::INTERSTITIAL, appName);
}
