#pragma once
// The house native ad: a card with the promoted game's picture, icon, name, promo line, rating
// and download button, laid into the screen where the caller puts it. Refilled in place.
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_rect.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

class OrvoAdsNative : public engine::Behaviour {
  public:
    Quillmark::OrvoAds::OrvoAdData Components;
    engine::Ref<engine::ui::UIRect> NativeObject;  // the card, once placed by position
    engine::Ref<Quillmark::OrvoAds::OrvoAds> _orvoAds;
    std::string appURL;
    std::string appName;

    // icon and adImage are the controller's nativeIcon and nativeAdImage.
    void CreateAd(Quillmark::OrvoAds::OrvoAds* orvoAds, const std::string& name,
                  const std::string& promo, const std::string& url,
                  Quillmark::OrvoAds::Texture icon, Quillmark::OrvoAds::Texture adImage);
    // As CreateAd, then the card's pivot is put at (PosX, PosY) in screen pixels.
    void CreateAdWithPosition(Quillmark::OrvoAds::OrvoAds* orvoAds, float PosX, float PosY,
                              const std::string& name, const std::string& promo,
                              const std::string& url, Quillmark::OrvoAds::Texture icon,
                              Quillmark::OrvoAds::Texture adImage);
    void BuildAd(const std::string& name, const std::string& promo, const std::string& url,
                 Quillmark::OrvoAds::Texture icon, Quillmark::OrvoAds::Texture adImage);

    void SetAppRating();
    void OpenURL();
};
