#pragma once
// The house banner: icon, name and promo line of a promoted game over the bottom of the screen,
// with its rating and a download button. Refilled in place on every show.
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"

class OrvoAdsBanner : public engine::Behaviour {
  public:
    Quillmark::OrvoAds::OrvoAdData Components;
    std::string appURL;
    std::string appName;

    // adIcon is the controller's bannerIcon.
    void CreateAd(Quillmark::OrvoAds::Texture adIcon, const std::string& name,
                  const std::string& promo, const std::string& url);
    // Destroys the banner's own object; the template may bind a close control to it.
    void CloseInterstitial();

    void SetAppRating();
    void OpenURL();
};
