#pragma once
// The test ads the simulated ad SDK draws: a banner strip and a full-screen ad (interstitial or
// rewarded video), each clearly labelled "Test Ad", each on its own root canvas that outlives
// scene loads.
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/services/ad_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace services {

// The banner's size in canvas units at the 540 x 960 reference; Smart spans the screen's width
// (its x is 0 here).
glm::vec2 BannerSizeOf(AdBannerSize size);

struct BannerView {
    engine::GameObject* root = nullptr;   // created inactive: a loaded banner is hidden
    engine::GameObject* strip = nullptr;  // the banner's own rectangle
};
// At the top of the screen for kAdBannerTop, at the bottom for anything else; above the
// screens, below the alert dialogs. It catches the touches that land on it.
BannerView BuildBannerView(AdBannerSize size, int32_t position);

struct FullScreenAdView {
    engine::GameObject* root = nullptr;
    engine::ui::Button* close = nullptr;    // top right
    engine::ui::Text* countdown = nullptr;  // rewarded only
    engine::ui::Image* progress = nullptr;  // rewarded only: fills as the video plays
};
// An opaque page over everything but the fader, which catches every touch beneath it, with a
// card in the middle and a close button at the top right.
FullScreenAdView BuildFullScreenAdView(AdFormat format);

}  // namespace services
