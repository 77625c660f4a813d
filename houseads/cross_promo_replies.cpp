/*
 * Parses the server's answers about promoted projects and turns them into a catalogue.
 * ReadProjectListReply and ReadAdLinkReply look for a refusal first, then read their records
 * through ReadDataArray; an unreadable answer leaves its reason in error. BuildCatalogue joins
 * projects, promo lines and link records, using GetLinks and GetPromoMessages for the lists of
 * each project. RefuseCreativeLink decides which file links may enter, and since links become
 * paths in the cache, both GetLinks and BuildCatalogue pass non-empty ones through it.
 */
#include "houseads/cross_promo_replies.h"

#include <algorithm>
#include <set>

#include "kit/shared/shared_utils.h"
#include "platform/data/json_mapper.h"

namespace Quillmark::OrvoAds {

namespace {

constexpr std::string_view kNoPromotion = "No Promo Message Synced";

// The records of {"Data": [ ... ]}, at most `limit` of them (the rest counted in *dropped). A key
// whose value is null counts as absent, as an unset field does on the server; any other value of
// the wrong type makes the whole list unreadable.
template <class T>
std::optional<std::vector<T>> ReadDataArray(std::string_view text, size_t limit, size_t* dropped,
                                            std::string* error) {
    std::string why;
    auto parsed = data::Parse(text, &why);
    if (!parsed) {
        *error = "not JSON (" + why + ")";
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    auto data = parsed->find("Data");
    if (data == parsed->end() || !data->is_array()) {
        *error = "no \"Data\" array";
        return std::nullopt;
    }
    std::vector<T> items;
    // One bad record fails the whole list; records read before it are not returned.
    for (size_t i = 0; i < data->size(); ++i) {
        data::Json& element = (*data)[i];
        if (!element.is_object()) {
            *error = "Data[" + std::to_string(i) + "] is not an object";
            return std::nullopt;
        }
        // Tested after the object check but before conversion, so records beyond the limit need
        // not be well formed. With a limit of 2 and 5 records, this stops at i = 2 and reports 3
        // dropped.
        if (items.size() == limit) {
            if (dropped) *dropped = data->size() - i;
            break;
        }
        // erase returns the next position, so the iterator advances by hand only when nothing was
        // erased.
        for (auto it = element.begin(); it != element.end();) {
            if (it->is_null())
                it = element.erase(it);
            else
                ++it;
        }
        T item;
        // The reason is joined to the record's index; one that begins with "[" follows directly,
        // without a dot.
        if (!data::FromJson(element, item, &why)) {
            *error = "Data[" + std::to_string(i) + "]" + (why.starts_with('[') ? "" : ".") + why;
            return std::nullopt;
        }
        items.push_back(std::move(item));
    }
    return items;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void AddOnce(std::vector<int32_t>& list, int32_t position) {
    // Keeps the order of first appearance. The linear search also means each call costs more as
    // the list grows.
    if (std::find(list.begin(), list.end(), position) == list.end()) list.push_back(position);
}

}  // namespace

ProjectListReply ReadProjectListReply(std::string_view body) {
    ProjectListReply reply;
    if (Shared::SharedUtils::HasError_AL(body)) {
        reply.kind = ProjectListReply::Kind::Refused;
        return reply;
    }
    // Looked for anywhere in the body and before the split into lines, since this answer need not
    // have two lines or be JSON.
    if (body.find(kNoPromotion) != std::string_view::npos) {
        reply.kind = ProjectListReply::Kind::NoPromotion;
        return reply;
    }
    const size_t cut = body.find('\n');
    if (cut == std::string_view::npos) {
        reply.error = "the answer has one line, not two";
        return reply;
    }
    // The server names the project key "Id"; the record reads it as "Project".
    std::string first(body.substr(0, cut));
    // The swap works on the raw text before parsing: {"Id":7} becomes {"Project":7}.
    ReplaceAll(first, "Id", "Project");
    std::string_view second = body.substr(cut + 1);
    // A third line and anything after it is ignored. Without another line break, find gives npos
    // and substr keeps the whole rest.
    second = second.substr(0, second.find('\n'));

    std::string why;
    auto ids =
        ReadDataArray<CrossPromoId>(first, kMaxPromotedProjects, &reply.droppedProjects, &why);
    if (!ids) {
        reply.error = "the project list: " + why;
        return reply;
    }
    // Promo lines beyond the bound would only ever be drawn at random; the first ones serve.
    auto texts = ReadDataArray<PromoText>(second, kMaxLinkRecords, nullptr, &why);
    if (!texts) {
        reply.error = "the promo lines: " + why;
        // The first list may already have set this count; a failed reply should not carry it.
        reply.droppedProjects = 0;
        return reply;
    }
    // Set only after both lists were read, so a reply of this kind has its projects and promo
    // lines complete up to their limits.
    reply.kind = ProjectListReply::Kind::Projects;
    for (const CrossPromoId& id : *ids) reply.projects.push_back(id.Project);
    reply.promoTexts = std::move(*texts);
    return reply;
}

AdLinkReply ReadAdLinkReply(std::string_view body) {
    AdLinkReply reply;
    if (Shared::SharedUtils::HasError_AL(body)) {
        reply.kind = AdLinkReply::Kind::Refused;
        return reply;
    }
    std::string why;
    // This answer is parsed whole as one JSON text, unlike the project list with its two lines.
    auto urls = ReadDataArray<CrossPromoURL>(body, kMaxLinkRecords, &reply.droppedRecords, &why);
    if (!urls) {
        reply.error = why;
        reply.droppedRecords = 0;
        return reply;
    }
    reply.kind = AdLinkReply::Kind::Links;
    reply.urls = std::move(*urls);
    return reply;
}

// Returns the first reason found, or an empty string when the link is acceptable. For project 12,
// "12/a/b.png" passes, while "12", "/12/b.png", "12/../b.png" and "13/b.png" are refused.
std::string RefuseCreativeLink(std::string_view link, int32_t project) {
    if (link.empty()) return "the link is empty";
    if (link.size() > kMaxLinkLength)
        return "the link is longer than " + std::to_string(kMaxLinkLength) + " characters";
    for (char c : link) {
        const auto u = static_cast<unsigned char>(c);
        // A backslash separates folders on Windows, so it could hide a segment from the split on
        // "/" below.
        if (c == '\\') return "the link holds a backslash";
        if (u < 0x20 || u == 0x7f) return "the link holds a control character";
    }
    const std::string folder = std::to_string(project);
    size_t segments = 0;
    // "<=" lets the loop run once more after a trailing slash: for "12/" the second segment is
    // then empty and the link is refused.
    for (size_t start = 0; start <= link.size();) {
        size_t slash = link.find('/', start);
        if (slash == std::string_view::npos) slash = link.size();
        const std::string_view segment = link.substr(start, slash - start);
        if (segment.empty()) return "the link has an empty segment";
        if (segment == "." || segment == "..") return "the link has a \".\" or \"..\" segment";
        // Compared as text with the plain decimal form, so "012/b.png" does not pass for project
        // 12.
        if (segments == 0 && segment != folder)
            return "the link does not start with the project's folder " + folder + "/";
        ++segments;
        start = slash + 1;
    }
    // A single segment names only the folder itself.
    if (segments < 2) return "the link names no file inside the project's folder";
    return {};
}

std::vector<std::string> GetLinks(int32_t project, int32_t adType,
                                  const std::vector<CrossPromoURL>& url) {
    std::vector<std::string> links;
    for (const CrossPromoURL& r : url) {
        if (r.AdType != adType || r.Project != project) continue;
        // Empty links stay in the list, so its entries can be empty strings; non-empty ones that
        // fail the check are left out silently, as BuildCatalogue reports them.
        if (!r.FileLink.empty() && !RefuseCreativeLink(r.FileLink, project).empty()) continue;
        links.push_back(r.FileLink);
    }
    return links;
}

std::optional<std::vector<std::string>> GetPromoMessages(int32_t project,
                                                         const std::vector<PromoText>& promoText) {
    std::optional<std::vector<std::string>> lines;
    for (const PromoText& t : promoText) {
        if (t.Project != project) continue;
        // The list is created on the first match, so no value means the project has no promo lines
        // at all, not an empty list.
        if (!lines) lines.emplace();
        lines->push_back(t.PromoMessage);
    }
    return lines;
}

// Makes one entry per project, in the order given, even for a project without link records. The ad
// lists hold positions into adData, so position i must stay the entry of projects[i]; skipping or
// reordering entries would break them.
CrossPromoCatalogue BuildCatalogue(const std::vector<int32_t>& projects,
                                   const std::vector<PromoText>& promoTxt,
                                   const std::vector<CrossPromoURL>& url) {
    CrossPromoCatalogue c;
    std::set<size_t> reported;  // a record listed for two positions is reported once
    for (size_t i = 0; i < projects.size(); ++i) {
        const int32_t project = projects[i];
        const auto position = static_cast<int32_t>(i);
        // The reference stays good through the inner loop because adData grows only here, once per
        // project.
        AdData& entry = c.adData.emplace_back();
        entry.project = project;
        bool first = true;
        for (size_t k = 0; k < url.size(); ++k) {
            const CrossPromoURL& r = url[k];
            if (r.Project != project) continue;
            // The first record of the project, whatever its AdType, supplies the name, the
            // download link and the collected lists. Later records add only an icon link and list
            // positions.
            if (first) {
                first = false;
                entry.name = r.Name;
                entry.downloadLink = r.DownloadLink;
                entry.promoMessage = GetPromoMessages(project, promoTxt);
                entry.interstitialFileLink = GetLinks(project, 2, url);
                entry.videoFileLink = GetLinks(project, 4, url);
                entry.interstitialVideoLink = GetLinks(project, 7, url);
            }
            const bool kindWithFile =
                r.AdType == 1 || r.AdType == 2 || r.AdType == 4 || r.AdType == 7;
            if (!kindWithFile) continue;
            if (!r.FileLink.empty()) {
                std::string why = RefuseCreativeLink(r.FileLink, project);
                if (!why.empty()) {
                    // insert yields true only the first time k is seen. If projects holds 12
                    // twice, a bad record of project 12 is met at both positions but gives one
                    // refusal.
                    if (reported.insert(k).second)
                        c.refused.push_back({project, r.AdType, r.FileLink, std::move(why)});
                    // A refused record sets no icon and adds no position, so it cannot make its
                    // project eligible for an ad kind.
                    continue;
                }
            }
            const bool hasFile = !r.FileLink.empty();
            switch (r.AdType) {
                case 1:
                    // Each accepted type 1 record overwrites this, so the last one in the list
                    // decides.
                    entry.iconFileLink = r.FileLink;
                    if (hasFile) {
                        AddOnce(c.IconAds, position);
                        AddOnce(c.BannerAds, position);
                    }
                    break;
                case 2:
                    if (hasFile) {
                        // Three type 2 records of one project still give a single position in each
                        // list; their files are all in interstitialFileLink.
                        AddOnce(c.InterstitialAds, position);
                        AddOnce(c.NativeAds, position);
                    }
                    break;
                case 4:
                    if (hasFile) AddOnce(c.VideoAds, position);
                    break;
                case 7:
                    if (hasFile) {
                        // One type 7 file serves both lists, just as type 2 fills two lists above.
                        AddOnce(c.InterstitialVideoAds, position);
                        AddOnce(c.NativeVideoAds, position);
                    }
                    break;
            }
        }
    }
    return c;
}

}  // namespace Quillmark::OrvoAds
