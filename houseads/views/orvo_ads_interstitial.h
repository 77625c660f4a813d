#pragma once
// The house interstitial: a full-screen page with the promoted game's picture, icon, name, promo
// line, rating and download button. The close button unlocks after 3 seconds of game time, its
// ring filling meanwhile; closing restarts the mediation controller's interval between
// full-screen ads and destroys the interstitials.
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

class OrvoAdsInterstitial : public engine::Behaviour {
  public:
    static constexpr float kCloseDelay = 3.f;

    Quillmark::OrvoAds::OrvoAdData Components;
    float Timer = 0.f;  // game time since the fill, up to kCloseDelay
    std::string appURL;
    std::string appName;
    engine::Ref<Quillmark::OrvoAds::OrvoAds> _orvoAds;

    // icon and adImage are the controller's interstitialIcon and interstitialAdImage; the
    // picture is both the background and the main image.
    void CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                  Quillmark::OrvoAds::OrvoAds* orvoAds, Quillmark::OrvoAds::Texture icon,
                  Quillmark::OrvoAds::Texture adImage);
    void CloseInterstitial();

    void SetAppRating();
    void OpenURL();

    void Update() override;
};
