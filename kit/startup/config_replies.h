#pragma once
// Readers of the configuration server's two replies, kept apart from the routines that fetch
// them so they can be tested and fuzzed on their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/settings/project_info.h"

namespace Quillmark::Lumora::Generic {

// The project record as the configuration server returns it.
struct ProjectRecordReply {
    bool TestAds = false;
    bool ShowAds = true;
    bool ShowCrossPromo = false;
    bool EnableLog = false;
    int32_t CampaignType = 0;
    int32_t CampaignOverride = 0;

    template <class V>
    void Fields(V& v) {
        v("TestAds", TestAds);
        v("ShowAds", ShowAds);
        v("ShowCrossPromo", ShowCrossPromo);
        v("EnableLog", EnableLog);
        v("CampaignType", CampaignType);
        v("CampaignOverride", CampaignOverride);
    }
};

// Absent keys keep their defaults; anything else unreadable gives none and the reason.
std::optional<ProjectRecordReply> ReadProjectRecord(std::string_view reply, std::string* error);

// {"Data": [ {"Placement", "PlacementType", "Use"}, ... ]} into placements, in array order. A
// name or type that is not a member (letter case included) spoils the whole reply.
std::shared_ptr<std::vector<Settings::AdPlacements>> ReadPlacements(std::string_view reply,
                                                                    std::string* error);

}  // namespace Quillmark::Lumora::Generic
