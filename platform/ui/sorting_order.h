#pragma once
// The sorting orders of the root canvases that must stack in a fixed way, in one place: the
// screens at the bottom, the ad banner over them, the game's own modal dialogs (consent) over
// those, the alert dialogs (with the blocker that keeps touches off the screens) above them, a
// full-screen ad over the alerts (as an ad's own page covers the game's), the fader above that so
// that a fade covers everything, and toasts on top.
// Gaps leave room for layers in between.
namespace engine::ui {

struct SortingOrder {
    static constexpr int kScreens = 0;
    static constexpr int kBannerAds = 50;
    static constexpr int kDialogs = 60;
    static constexpr int kAlerts = 100;
    static constexpr int kFullScreenAds = 150;
    static constexpr int kFader = 200;
    static constexpr int kToasts = 300;
};

}  // namespace engine::ui
