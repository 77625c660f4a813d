/*
 * Reads the region endpoint's answer in steps (size, JSON syntax, object, member type), and the
 * first that fails returns Unknown with an error. LogExcerpt makes outside text fit for those
 * errors.
 */
#include "mediation/region_reply.h"

#include <cstdio>

#include "platform/data/json_mapper.h"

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
    return std::to_string(static_cast<int32_t>(status));
}

// The limit counts input bytes, not output: an escaped byte takes four characters, so 10 bytes may
// give 40, before the length note.
std::string LogExcerpt(std::string_view text, size_t limit) {
    std::string out;
    const size_t shown = text.size() < limit ? text.size() : limit;
    for (size_t i = 0; i < shown; ++i) {
        // Unsigned, since a negative char would widen to a negative int and print as more than two
        // hex digits.
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, so a literal "\x0a" in the text cannot be mistaken for
        // an escaped newline.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    // The note gives the full size: 200 bytes with a limit of 64 end in "... (200 bytes)".
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

RegionReply ReadRegionReply(std::string_view body) {
    RegionReply reply;
    if (body.size() > kMaxRegionReplyBytes) {
        reply.error = "the answer is too large (" + std::to_string(body.size()) + " bytes)";
        return reply;
    }
    std::string why;
    const std::optional<data::Json> json = data::Parse(body, &why);
    if (!json) {
        // The parser quotes what it read; that is outside text too.
        reply.error = "the answer is not JSON (" + LogExcerpt(why, 160) + "): " + LogExcerpt(body);
        return reply;
    }
    if (!json->is_object()) {
        reply.error = "the answer is not an object: " + LogExcerpt(body);
        return reply;
    }
    GoogleServiceResponse response;
    if (!data::FromJson(*json, response, &why)) {
        reply.error =
            "the answer cannot be read (" + LogExcerpt(why, 160) + "): " + LogExcerpt(body);
        return reply;
    }
    reply.region = response.IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
    return reply;
}

}  // namespace Quillmark::Adloom
