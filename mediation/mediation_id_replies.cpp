/*
 * Sorts the text of a server answer into refusal, no data, two parsed lists or unreadable,
 * checking the refusal words before any parsing.
 */
#include "mediation/mediation_id_replies.h"

#include "kit/shared/json_helper.h"

namespace Quillmark::Adloom {

MediationIdReply ReadMediationIdReply(std::string_view body) {
    MediationIdReply reply;
    if (body.find("Failed") != std::string_view::npos ||
        body.find("Invalid") != std::string_view::npos) {
        reply.kind = MediationIdReply::Kind::Refused;
        return reply;
    }
    if (body.find("No Data") != std::string_view::npos) {
        reply.kind = MediationIdReply::Kind::NoData;
        return reply;
    }
    const size_t cut = body.find('\n');
    // These early returns leave kind at its default, Unreadable, and only fill in the error.
    if (cut == std::string_view::npos) {
        reply.error = "the answer has one line, not two";
        return reply;
    }
    const std::string_view first = body.substr(0, cut);
    std::string_view second = body.substr(cut + 1);
    // Drops whatever follows the second line: "A\nB\nC" yields "A" and "B". Without another
    // newline the count is npos, which keeps the whole rest.
    second = second.substr(0, second.find('\n'));
    std::string why;
    auto banners = Shared::JsonHelper::FromJson<BannerData>(first, &why);
    if (!banners) {
        reply.error = "the banner list: " + why;
        return reply;
    }
    auto ids = Shared::JsonHelper::FromJson<AdIdData>(second, &why);
    if (!ids) {
        reply.error = "the id list: " + why;
        return reply;
    }
    // Set only once both lists have parsed, so a caller never gets banners without ids.
    reply.kind = MediationIdReply::Kind::Ids;
    reply.banners = std::move(*banners);
    reply.ids = std::move(*ids);
    return reply;
}

}  // namespace Quillmark::Adloom
