#pragma once
// The reader of the mediation-id exchange's answer, kept apart from the routine that fetches it
// so it can be tested and fuzzed on its own.
//
// The answer is two lines: the banner list, then the id list, each {"Data": [ ... ]}. A body that
// says "Failed", "Invalid" (exactly so) or "No Data" is the server's refusal.
#include <string>
#include <string_view>
#include <vector>

#include "mediation/ad_ids.h"

namespace Quillmark::Adloom {

struct MediationIdReply {
    enum class Kind {
        Ids,         // banners and ids to apply
        Refused,     // "Failed" or "Invalid": the whole body is the message
        NoData,      // the project has no mediation data on the server
        Unreadable,  // not two readable lists: nothing may be applied
    };
    Kind kind = Kind::Unreadable;
    std::vector<BannerData> banners;
    std::vector<AdIdData> ids;
    std::string error;  // why it is unreadable
};

MediationIdReply ReadMediationIdReply(std::string_view body);

}  // namespace Quillmark::Adloom
