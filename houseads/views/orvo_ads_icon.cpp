#include "houseads/views/orvo_ads_icon.h"

#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_view_actions.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;

void OrvoAdsIcon::CreateAd(OrvoAds* orvoAds, const std::string& name, const std::string& url,
                           Texture icon) {
    _orvoAds.Reset(orvoAds);
    // One rotation at a time: a refill starts the wait afresh.
    StopAllCoroutines();
    StartCoroutine(IconTimer());
    appURL = url;
    appName = name;
    SetPicture(Components.Icon, std::move(icon));
    SetLabel(Components.Name, name);
    SetAppRating();
    BindButton(Components.DownloadBtn, [view = engine::Ref<OrvoAdsIcon>(this)] {
        if (view) view->OpenURL();
    });
    ReportAdDisplayed(AdTypes::ICON, appName);
}

engine::Routine OrvoAdsIcon::IconTimer() {
    co_await engine::WaitForSeconds{IconTime};
    // The controller refills this view, which restarts the wait; when no icon is ready it only
    // warns and the current icon stays.
    if (_orvoAds) _orvoAds->ShowIconAd();
}

void OrvoAdsIcon::SetAppRating() {
    ShowAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvoAdsIcon::OpenURL() {
    OpenStoreLink(appURL, AdTypes::ICON, appName);
}
