/*
 * Fills a native card and, when asked, moves it to a screen point. Both entry points store the
 * controller and share BuildAd, which sets the widgets, binds the button and reports one display
 * per fill. Placement comes after the fill.
 */
#include "houseads/views/orvo_ads_native.h"

#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_view_actions.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;

void OrvoAdsNative::CreateAd(OrvoAds* orvoAds, const std::string& name, const std::string& promo,
                             const std::string& url, Texture icon, Texture adImage) {
    _orvoAds.Reset(orvoAds);
    BuildAd(name, promo, url, std::move(icon), std::move(adImage));
}

void OrvoAdsNative::CreateAdWithPosition(OrvoAds* orvoAds, float PosX, float PosY,
                                         const std::string& name, const std::string& promo,
                                         const std::string& url, Texture icon, Texture adImage) {
    _orvoAds.Reset(orvoAds);
    BuildAd(name, promo, url, std::move(icon), std::move(adImage));
    // Only this path looks up the rectangle and moves the card; CreateAd leaves the position as it
    // was. If no rectangle is found, the card is still filled and reported, just not moved.
    NativeObject.Reset(ViewRectOf(gameObject()));
    if (NativeObject) PlaceAtScreenPoint(*NativeObject, PosX, PosY);
}

void OrvoAdsNative::BuildAd(const std::string& name, const std::string& promo,
                            const std::string& url, Texture icon, Texture adImage) {
    // OpenURL reads these fields at the tap, so they must be replaced on every fill.
    appURL = url;
    appName = name;
    SetPicture(Components.Icon, std::move(icon));
    SetPicture(Components.AdImage, std::move(adImage));
    SetLabel(Components.Name, name);
    SetLabel(Components.PromoText, promo);
    SetAppRating();
    BindButton(Components.DownloadBtn, [view = engine::Ref<OrvoAdsNative>(this)] {
        if (view) view->OpenURL();
    });
    ReportAdDisplayed(AdTypes::NATIVE, appName);
}

void OrvoAdsNative::SetAppRating() {
    ShowAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvoAdsNative::OpenURL() {
    OpenStoreLink(appURL, AdTypes::NATIVE, appName);
}
