#pragma once
// The widgets of a house-ad template that a view fills, set by the template's author, and the
// picture type the views show.
#include <memory>

#include "platform/core/image.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace Quillmark::OrvoAds {

// A decoded creative. The controller makes and releases its textures; a view keeps its own
// reference to what it shows, so a release by the controller never frees pixels on screen.
using Texture = std::shared_ptr<const engine::Image>;

// Used by the banner, interstitial, interstitial-video, native and native-video views. A widget
// the template leaves out is skipped.
struct OrvoAdData {
    engine::Ref<engine::ui::Text> Name;            // game name
    engine::Ref<engine::ui::Text> PromoText;       // promo line
    engine::Ref<engine::ui::RawImage> Icon;        // game icon
    engine::Ref<engine::ui::RawImage> AdBG;        // background picture (interstitials)
    engine::Ref<engine::ui::RawImage> AdImage;     // main picture, or the video surface
    engine::Ref<engine::ui::Image> RateStarsFill;  // star bar, drawn by its fill amount
    engine::Ref<engine::ui::Text> RateStarsValue;  // rating count label
    engine::Ref<engine::ui::Button> CloseBtn;      // close control (interstitials)
    engine::Ref<engine::ui::Image> CloseFill;      // close countdown ring, or video progress
    engine::Ref<engine::ui::Button> DownloadBtn;   // opens the store link
};

// Used by the icon view.
struct IconData {
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::ui::RawImage> Icon;
    engine::Ref<engine::ui::Image> RateStarsFill;
    engine::Ref<engine::ui::Text> RateStarsValue;
    engine::Ref<engine::ui::Button> DownloadBtn;
};

}  // namespace Quillmark::OrvoAds
