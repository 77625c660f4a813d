#pragma once
// The house video: a box that plays the promoted game's video at once, with its name and a
// download button. At the end of each video it asks the controller for the next one, shown in
// the same view and, when it was placed by position, in the same place.
#include <glm/vec2.hpp>
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/video/video_player.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

class OrvoAdsVideo : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> AppName;
    engine::Ref<engine::VideoPlayer> player;  // the player on the view's own object
    std::string appURL;
    std::string appName;
    engine::Ref<engine::ui::UIRect> VideoObject;  // the box, once placed by position
    bool withPosition = false;
    glm::vec2 Pos{0.f, 0.f};
    engine::Ref<Quillmark::OrvoAds::OrvoAds> _orvoAds;

    // videoUrl is the video's cache path.
    void CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl,
                  Quillmark::OrvoAds::OrvoAds* orvoAds);
    // As CreateAd, then the box's pivot is put at (PosX, PosY) in screen pixels, and every
    // following video keeps that place.
    void CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl,
                              const std::string& name, const std::string& appurl,
                              Quillmark::OrvoAds::OrvoAds* orvoAds);
    void BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl);

    void OnVideoComplete(engine::VideoPlayer* vPlayer);

    void OpenURL();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
