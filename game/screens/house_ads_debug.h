#pragma once
// The house-ad side of the ads debugger: the controller the game runs, how many views of a
// format are on screen, and a format shown or destroyed on a developer's request through the
// controller's own operations, with a line that says what came of it.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kit/shared/enums.h"

namespace Quillmark::OrvoAds {
class OrvoAds;
}

namespace screens {

// The seven house-ad formats, in the controller's order.
inline constexpr std::array<Quillmark::Shared::AdTypes, 7> kHouseAdFormats = {
    Quillmark::Shared::AdTypes::ICON,         Quillmark::Shared::AdTypes::BANNER,
    Quillmark::Shared::AdTypes::INTERSTITIAL, Quillmark::Shared::AdTypes::INTERSTITIALVIDEO,
    Quillmark::Shared::AdTypes::NATIVE,       Quillmark::Shared::AdTypes::NATIVEVIDEO,
    Quillmark::Shared::AdTypes::VIDEO};

// "Interstitial video" and the like.
std::string HouseAdName(Quillmark::Shared::AdTypes format);

// The controller on the mediation controller's object; nullptr when there is none (no mediation
// controller, or mediation has not started the house ads yet).
Quillmark::OrvoAds::OrvoAds* FindHouseAds();

// The format's views in the scenes: interstitials stack, the other formats keep one.
int HouseAdViews(Quillmark::Shared::AdTypes format);

struct HouseAdStatus {
    Quillmark::Shared::AdTypes format = Quillmark::Shared::AdTypes::ICON;
    bool enabled = false;      // the format's switch in the mediation settings
    bool inCatalogue = false;  // a promoted game has a creative for it
    bool ready = false;        // a creative is prepared
    bool waiting = false;      // a video show waits for one to be ready
    int views = 0;             // on screen
};
// What the controller (none: nothing but the switch and the views) says of the format.
HouseAdStatus ReadHouseAd(const Quillmark::OrvoAds::OrvoAds* controller,
                          Quillmark::Shared::AdTypes format);

// Shows the format's prepared creative as a placement would, and says what came of it: "shown",
// or why not ("not shown: the interval has 12 s left", "not shown: off in the settings", ...).
std::string ShowHouseAd(Quillmark::Shared::AdTypes format);

// What a show says in a window when it has handed the pictures to the decoder: the view is
// filled a few frames later, or not at all.
inline constexpr const char* kDecodingPictures = "decoding its pictures";
// The picture the format's last fill decoded (none for the video); a fill replaces it.
std::shared_ptr<const void> HouseAdPicture(Quillmark::Shared::AdTypes format);
// The outcome of a show that was decoding its pictures, once known: "shown" when the fill
// replaced `before`, the picture from before the show.
std::optional<std::string> SettleHouseAdShow(Quillmark::Shared::AdTypes format,
                                             const std::shared_ptr<const void>& before);

// Removes the format's views through the controller; the prepared creative stays ready.
std::string DestroyHouseAd(Quillmark::Shared::AdTypes format);

}  // namespace screens
