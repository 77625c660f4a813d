#pragma once
// The house native video: a card that plays the promoted game's video beside its icon, name,
// promo line, rating and download button. When the video ends it asks the controller for the
// next native video, which refills this same view.
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_rect.h"
#include "platform/video/video_player.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

class OrvoAdsNativeVideo : public engine::Behaviour {
  public:
    Quillmark::OrvoAds::OrvoAdData Components;
    engine::Ref<engine::ui::UIRect> NativeObject;  // the card, once placed by position
    engine::Ref<engine::GameObject> LoaderPanel;   // shown while the video is prepared
    engine::Ref<Quillmark::OrvoAds::OrvoAds> _orvoAds;
    engine::Ref<engine::VideoPlayer> player;  // the player on the view's own object
    std::string appURL;
    std::string appName;

    // icon is the controller's nativeIcon; videoURL the video's cache path.
    void CreateAd(Quillmark::OrvoAds::OrvoAds* orvoAds, const std::string& name,
                  const std::string& promo, const std::string& videoURL, const std::string& url,
                  Quillmark::OrvoAds::Texture icon);
    // As CreateAd, then the card's pivot is put at (PosX, PosY) in screen pixels.
    void CreateAdWithPosition(Quillmark::OrvoAds::OrvoAds* orvoAds, float PosX, float PosY,
                              const std::string& name, const std::string& promo,
                              const std::string& videoURL, const std::string& url,
                              Quillmark::OrvoAds::Texture icon);
    void BuildAd(const std::string& name, const std::string& promo, const std::string& url,
                 const std::string& videoURL, Quillmark::OrvoAds::Texture icon);

    void OnVideoLoaded(engine::VideoPlayer* source);
    void OnVideoEnded(engine::VideoPlayer* source);
    void OnVideoFailed(engine::VideoPlayer* source, const std::string& reason);

    void SetAppRating();
    void OpenURL();

    void Awake() override;
};
