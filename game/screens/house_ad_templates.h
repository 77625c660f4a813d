#pragma once
// The house-ad templates, one per format and orientation, found at
// "Quillmark/Adloom/OrvoAds/Templates/" + "Portrait" or "Landscape" + "/IconAd" (and "/BannerAd",
// "/InterstitialAd", "/InterstitialVideoAd", "/NativeAd", "/NativeVideoAd", "/VideoAd"). Each is a
// screen canvas carrying the format's view, with the widgets the view fills laid out as the
// store-style ad of its kind: a floating icon tile, a bottom banner, full-screen interstitial
// pages with a close countdown, cards for the native formats and a video box.
#include <string>

#include "kit/shared/enums.h"

namespace engine {
class GameObject;
}

namespace screens {

// The resource path of a format's template; empty for a format without one.
std::string HouseAdTemplatePath(Quillmark::Shared::Orientation orientation,
                                Quillmark::Shared::AdTypes format);

// Registers the fourteen templates.
void RegisterHouseAdTemplates();

// One fresh ad of the format, its view on the returned root, not yet filled; nullptr for a
// format without a template.
engine::GameObject* BuildHouseAd(Quillmark::Shared::AdTypes format,
                                 Quillmark::Shared::Orientation orientation);

}  // namespace screens
