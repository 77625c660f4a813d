#pragma once
// The house interstitial video: a full-screen page that plays the promoted game's video under
// its icon, name, promo line, rating and download button, with the time left and a progress ring.
// The close button appears 5 seconds of game time after playback starts; at the end the
// interstitial picture is shown as the end card with a replay button. A video that cannot be
// prepared goes straight to the end card and the close countdown, so the page can always be left.
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphics.h"
#include "platform/video/video_player.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

class OrvoAdsInterstitialVideo : public engine::Behaviour {
  public:
    static constexpr float kCloseDelay = 5.f;

    Quillmark::OrvoAds::OrvoAdData Components;
    engine::Ref<engine::GameObject> LoaderPanel;   // shown while the video is prepared
    engine::Ref<engine::GameObject> ReplayButton;  // shown on the end card
    engine::Ref<engine::ui::Text> VideoTimer;      // whole seconds of video left
    engine::Ref<Quillmark::OrvoAds::OrvoAds> _orvoAds;
    engine::Ref<engine::VideoPlayer> player;  // the player on the view's own object
    // The video surface: what AdImage showed when the view was filled.
    Quillmark::OrvoAds::Texture InterstitialVideoTex;
    float CloseTimer = -1.f;  // game time since playback started; -1 while not counting
    double videoTimer = 0;    // seconds of video left
    double videoMaxTimer = 0;
    std::string appURL;
    std::string appName;

    // icon and endCard are the controller's interstitialIcon and interstitialAdImage; videoURL
    // is the video's cache path.
    void CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                  const std::string& videoURL, Quillmark::OrvoAds::OrvoAds* orvoAds,
                  Quillmark::OrvoAds::Texture icon, Quillmark::OrvoAds::Texture endCard);
    void ReplayVideo();
    void CloseInterstitial();

    void OnVideoLoaded(engine::VideoPlayer* source);
    void OnVideoEnded(engine::VideoPlayer* source);
    void OnVideoFailed(engine::VideoPlayer* source, const std::string& reason);

    void SetAppRating();
    void OpenURL();

    void Awake() override;
    void Update() override;

  private:
    void ShowEndCard();

    Quillmark::OrvoAds::Texture endCard_;
    bool playable_ = false;  // the video was prepared: replay can play it
};
