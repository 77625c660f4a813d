#pragma once
// The readers of the cross-promotion server's two answers and the catalogue built from them,
// kept apart from the routines that fetch them so they can be tested and fuzzed on their own.
//
// The project list is two lines, {"Data":[{"Id":40}, ...]} then {"Data":[{"Project":40,
// "PromoMessage":"..."}, ...]}; the creative links are one {"Data":[{"Name", "Project", "AdType",
// "FileLink", "DownloadLink"}, ...]}. A creative link becomes a path in the data directory, so
// every link is checked before it can be used (RefuseCreativeLink).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "houseads/orvo_ads_records.h"

namespace Quillmark::OrvoAds {

// Bounds on what one answer may make the controller do: each promoted project is a form field
// and a catalogue entry, each link record is walked once per project.
inline constexpr size_t kMaxPromotedProjects = 256;
inline constexpr size_t kMaxLinkRecords = 4096;
inline constexpr size_t kMaxLinkLength = 512;

struct ProjectListReply {
    enum class Kind {
        Projects,     // the promoted projects and their promo lines
        Refused,      // the server's error text
        NoPromotion,  // "No Promo Message Synced": nothing is promoted
        Unreadable,   // not two readable lists
    };
    Kind kind = Kind::Unreadable;
    std::vector<int32_t> projects;  // in the answer's order
    std::vector<PromoText> promoTexts;
    size_t droppedProjects = 0;  // beyond kMaxPromotedProjects
    std::string error;           // why it is unreadable
};

ProjectListReply ReadProjectListReply(std::string_view body);

struct AdLinkReply {
    enum class Kind { Links, Refused, Unreadable };
    Kind kind = Kind::Unreadable;
    std::vector<CrossPromoURL> urls;
    size_t droppedRecords = 0;  // beyond kMaxLinkRecords
    std::string error;
};

AdLinkReply ReadAdLinkReply(std::string_view body);

// Empty when `link` may name a creative of `project`: at least two segments split on "/", the
// first exactly the project id in decimal, none empty, "." or "..", no backslash, NUL or other
// control character, at most kMaxLinkLength characters. Otherwise why not.
std::string RefuseCreativeLink(std::string_view link, int32_t project);

// The catalogue and its seven eligibility lists, each a list of positions in adData.
struct CrossPromoCatalogue {
    std::vector<AdData> adData;
    std::vector<int32_t> IconAds;
    std::vector<int32_t> BannerAds;
    std::vector<int32_t> InterstitialAds;
    std::vector<int32_t> InterstitialVideoAds;
    std::vector<int32_t> VideoAds;
    std::vector<int32_t> NativeAds;
    std::vector<int32_t> NativeVideoAds;

    // A record whose link was refused: it feeds no list and no link array.
    struct RefusedLink {
        int32_t project = 0;
        int32_t adType = 0;
        std::string link;
        std::string reason;
    };
    std::vector<RefusedLink> refused;
};

// One entry per element of `projects`, at the same position; the name and store link come from
// the project's first record of any kind.
CrossPromoCatalogue BuildCatalogue(const std::vector<int32_t>& projects,
                                   const std::vector<PromoText>& promoTxt,
                                   const std::vector<CrossPromoURL>& url);

// The FileLink of every record of `url` for this project and kind, in order, empty links
// included and refused links left out.
std::vector<std::string> GetLinks(int32_t project, int32_t adType,
                                  const std::vector<CrossPromoURL>& url);
// The project's promo lines in order; none at all (not an empty list) when it has none.
std::optional<std::vector<std::string>> GetPromoMessages(int32_t project,
                                                         const std::vector<PromoText>& promoText);

}  // namespace Quillmark::OrvoAds
