#pragma once
// The house icon: a small tile with a promoted game's icon, name and rating that opens its store
// page. Every IconTime seconds of game time it asks the controller for the next icon, which
// refills this same view.
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

class OrvoAdsIcon : public engine::Behaviour {
  public:
    Quillmark::OrvoAds::IconData Components;
    std::string appURL;
    std::string appName;
    float IconTime = 12.f;  // seconds of game time between two icons
    engine::Ref<Quillmark::OrvoAds::OrvoAds> _orvoAds;

    // icon is the controller's icon texture. Restarts the rotation timer.
    void CreateAd(Quillmark::OrvoAds::OrvoAds* orvoAds, const std::string& name,
                  const std::string& url, Quillmark::OrvoAds::Texture icon);
    // Waits IconTime, then asks the controller to show the next icon.
    engine::Routine IconTimer();

    void SetAppRating();
    void OpenURL();
};
