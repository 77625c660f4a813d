#pragma once
// The reader of the region endpoint's answer, kept apart from the routine that fetches it so it
// can be tested and fuzzed on its own.
//
// The answer is a JSON object whose member "is_request_in_eea_or_unknown" says whether the
// device is in the European Economic Area; a missing member means it is not. Anything else (not
// JSON, not an object, a member of the wrong type, an answer far larger than the real one) says
// nothing about the region.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillmark::Adloom {

enum class EEARegionStatus : int32_t { Unknown = 0, InEEA = 1, NotInEEA = 2 };

// The member name ("InEEA"), or the number for a value outside the declaration.
std::string ToString(EEARegionStatus status);

struct GoogleServiceResponse {
    bool is_request_in_eea_or_unknown = false;

    bool IsFromEEA() const { return is_request_in_eea_or_unknown; }

    template <class V>
    void Fields(V& v) {
        v("is_request_in_eea_or_unknown", is_request_in_eea_or_unknown);
    }
};

struct RegionReply {
    EEARegionStatus region = EEARegionStatus::Unknown;
    // Why the answer says nothing (Unknown), fit for one log line; empty when it was read.
    std::string error;
};

// The real answer is a few dozen bytes; one past this is not read at all.
inline constexpr size_t kMaxRegionReplyBytes = 16 * 1024;

RegionReply ReadRegionReply(std::string_view body);

}  // namespace Quillmark::Adloom
