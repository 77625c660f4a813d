/*
 * Fills the banner's widgets from the strings and texture it is handed, then reports the display.
 * The link and name are kept in fields because the download button needs them long after CreateAd
 * has returned.
 */
#include "houseads/views/orvo_ads_banner.h"

#include "houseads/views/orvo_view_actions.h"
#include "platform/core/engine.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;

void OrvoAdsBanner::CreateAd(Texture adIcon, const std::string& name, const std::string& promo,
                             const std::string& url) {
    appURL = url;
    appName = name;
    SetPicture(Components.Icon, std::move(adIcon));
    SetLabel(Components.Name, name);
    SetLabel(Components.PromoText, promo);
    SetAppRating();
    // The handler reads appURL through the view when tapped, so after a refill it opens the newest
    // link.
    BindButton(Components.DownloadBtn, [view = engine::Ref<OrvoAdsBanner>(this)] {
        if (view) view->OpenURL();
    });
    ReportAdDisplayed(AdTypes::BANNER, appName);
}

void OrvoAdsBanner::CloseInterstitial() {
    engine::Destroy(gameObject());
}

void OrvoAdsBanner::SetAppRating() {
    ShowAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvoAdsBanner::OpenURL() {
    OpenStoreLink(appURL, AdTypes::BANNER, appName);
}
