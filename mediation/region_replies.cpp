/*
 * Turns the region endpoint's answer into InEEA or NotInEEA, or leaves it Unknown with a printable
 * reason when a check fails.
 */
#include "mediation/region_replies.h"

#include "platform/data/json_mapper.h"
#include "platform/net/log_excerpt.h"

namespace Quillmark::Adloom {

std::string ToString(EEARegionStatus status) {
    switch (status) {
        case EEARegionStatus::Unknown:
            return "Unknown";
        case EEARegionStatus::InEEA:
            return "InEEA";
        case EEARegionStatus::NotInEEA:
            return "NotInEEA";
    }
    // Reached only by a value outside the declared ones: 7 gives "7".
    return std::to_string(static_cast<int32_t>(status));
}

RegionReply ReadRegionReply(std::string_view body) {
    RegionReply reply;
    // Comes before parsing so that an oversized body costs no parse; exactly 16384 bytes is still
    // read, 16385 is not.
    if (body.size() > kMaxRegionReplyBytes) {
        reply.error = "the answer is too large (" + std::to_string(body.size()) + " bytes)";
        return reply;
    }
    std::string why;
    const std::optional<data::Json> json = data::Parse(body, &why);
    if (!json) {
        // The parser quotes what it read; that is outside text too.
        reply.error =
            "the answer is not JSON (" + net::LogExcerpt(why) + "): " + net::LogExcerpt(body, 64);
        return reply;
    }
    if (!json->is_object()) {
        reply.error = "the answer is not an object: " + net::LogExcerpt(body, 64);
        return reply;
    }
    GoogleServiceResponse response;
    if (!data::FromJson(*json, response, &why)) {
        reply.error = "the answer cannot be read (" + net::LogExcerpt(why) +
                      "): " + net::LogExcerpt(body, 64);
        return reply;
    }
    // The only place region leaves Unknown, so each early return above reports an error and no
    // region.
    reply.region = response.IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
    return reply;
}

}  // namespace Quillmark::Adloom
