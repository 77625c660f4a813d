#pragma once
// The cross-promotion records: what the maker's server sends about the promoted games, and the
// catalogue entry the controller builds from it for each one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark::OrvoAds {

// One promoted project of the project list (sent with the key "Id", read after renaming).
struct CrossPromoId {
    int32_t Project = 0;

    template <class V>
    void Fields(V& v) {
        v("Project", Project);
    }
};

// One promo line of a promoted project.
struct PromoText {
    int32_t Project = 0;
    std::string PromoMessage;

    template <class V>
    void Fields(V& v) {
        v("Project", Project);
        v("PromoMessage", PromoMessage);
    }
};

// One creative link of a promoted project.
struct CrossPromoURL {
    std::string Name;
    int32_t Project = 0;
    int32_t AdType = 0;        // a value of AdTypes: 1 icon, 2 interstitial image, 4 video, 7 video
    std::string FileLink;      // relative: under the creative base address and the data directory
    std::string DownloadLink;  // the game's store page

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Project", Project);
        v("AdType", AdType);
        v("FileLink", FileLink);
        v("DownloadLink", DownloadLink);
    }
};

// The catalogue entry of one promoted project; built by the controller, never read from JSON.
struct AdData {
    int32_t project = 0;
    // Absent when the server sent no promo line for the project.
    std::optional<std::vector<std::string>> promoMessage;
    std::string name;
    std::string iconFileLink;
    int32_t interstitialFileCounter = -1;
    std::vector<std::string> interstitialFileLink;
    int32_t videoFileCounter = -1;
    std::vector<std::string> videoFileLink;
    int32_t interstitialVideoCounter = -1;
    std::vector<std::string> interstitialVideoLink;
    std::string downloadLink;
};

}  // namespace Quillmark::OrvoAds
