/*
 * Loads a folder of JSON files into memory and turns form posts into the replies a game client
 * expects. Load fills a fresh Data, builds the replies once to warn about texts that read as
 * errors, and only then swaps it in, so a failed load leaves the earlier data in place. AnswerForm
 * picks the endpoint by path, lets an authentication helper find the project or the error reply,
 * and has a reply builder serialize the stored JSON. Answering only reads Data, so threads can
 * share it, but Load replaces it and must not run alongside them.
 */
#include "fixture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "kit/shared/enum_lists.h"

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The kit's own member lists: the server accepts exactly the names the game declares.
#define RD_NAME(name, value) #name,
// RD_NAME keeps the name as text and drops the value. to_array deduces the length, so a list that
// grows needs no edit here.
constexpr std::array kPlatforms = std::to_array<std::string_view>({RD_PLATFORMS(RD_NAME)});
constexpr std::array kBrands = std::to_array<std::string_view>({RD_BRANDS(RD_NAME)});
constexpr std::array kCategories = std::to_array<std::string_view>({RD_PROJECT_CATEGORY(RD_NAME)});
constexpr std::array kPlacementNames =
    std::to_array<std::string_view>({RD_PLACEMENT_NAMES(RD_NAME)});
constexpr std::array kPlacementTypes =
    std::to_array<std::string_view>({RD_PLACEMENT_TYPES(RD_NAME)});
#undef RD_NAME
// An ad type outside this set only causes a warning in Load; the creative is still stored and
// listed in the replies.
constexpr std::array<int, 4> kAdTypesWithFiles{1, 2, 4, 7};

// Stands in when region.json cannot be opened, and also before the first Load.
constexpr std::string_view kDefaultRegion = R"({"is_request_in_eea_or_unknown":false})";

// The comparison is exact and case-sensitive. N is deduced, so one template serves lists of
// different lengths.
template <size_t N>
bool IsMember(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Accepts a whole decimal int and nothing else: "-3" parses, while "+3", " 3", "12x", an empty
// text and a number beyond the range of int give nullopt. The end check is what rejects "12x",
// where from_chars alone would report success with 12.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Changes only ASCII letters and ignores the locale, so the bytes of UTF-8 names pass through
// unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The kit's own error-reply test, so the fixture can warn about a reply the game would reject.
bool LooksLikeError(std::string_view reply, bool testFailed) {
    // The search covers the whole reply, data included: a project named "Sorry Birds" is enough
    // for a match. "failed" counts only when the caller asks for it through testFailed.
    const std::string lower = Lower(reply);
    for (std::string_view word : {"sorry", "invalid", "mismatch"})
        if (lower.find(word) != std::string::npos) return true;
    return testFailed && lower.find("failed") != std::string::npos;
}

Reply JsonReply(std::string body) {
    return Reply{200, "application/json", std::move(body)};
}

// Error texts go out through here too, with status 200, so a client has to tell them from data by
// their wording and not by the HTTP status.
Reply TextReply(std::string_view body) {
    return Reply{200, "text/plain; charset=utf-8", std::string(body)};
}

// fileLink is relative to the ads folder and may be empty, which Load accepts without a warning.
struct Creative {
    int adType = 0;
    std::string fileLink;
};

struct Promoted {
    int id = 0;
    std::string name;
    std::string downloadLink;
    std::vector<std::string> messages;
    std::vector<Creative> creatives;
};

// One registered project as AnswerForm needs it. The JSON parts are kept as parsed and sent back
// without being remodelled. Their defaults are an explicit empty object and empty arrays because a
// default Json is null, which would be dumped as "null" and, for the record, would fail the object
// check in Load.
struct Project {
    int id = 0;
    std::string signature;
    std::vector<std::string> platforms;
    Json record = Json::object();
    Json placements = Json::array();
    bool hasMediation = false;
    Json banners = Json::array();
    Json adIds = Json::array();
    // Ids as listed in the file. They may be unknown to the catalogue or name the project itself;
    // PromotedBy filters them when a reply is built.
    std::vector<int> crossPromo;
};

// Returns false only when the file cannot be opened, and then leaves `text` untouched. An empty
// file is a success with an empty text, which the JSON parser rejects later. Binary mode keeps the
// bytes as they are on disk.
bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// A link must stay below the folder it is resolved in: no absolute path, no "..", no empty
// or "." segment, no backslash (a separator elsewhere).
bool IsSafeRelativeLink(std::string_view link) {
    if (link.empty() || link.front() == '/') return false;
    if (link.find('\\') != std::string_view::npos || link.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound is <= so that the empty segment after a trailing slash is seen too. For "a/" the
    // first pass takes "a" and sets start to 2, which equals the size; the second pass finds an
    // empty segment and refuses the link. For "12/icon.png" start ends at 12, past the size of 11,
    // and the loop stops.
    while (start <= link.size()) {
        size_t slash = link.find('/', start);
        if (slash == std::string_view::npos) slash = link.size();
        const std::string_view segment = link.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> ResolveCreative(const fs::path& adsRoot, std::string_view link) {
    if (!IsSafeRelativeLink(link)) return std::nullopt;
    std::error_code ec;
    // Both paths are made canonical, so links are resolved before the comparison below. That
    // comparison goes component by component, so a sibling such as "ads2" does not pass for "ads".
    // canonical also fails for a path that does not exist, which is how a missing file becomes
    // nullopt.
    const fs::path root = fs::canonical(adsRoot, ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::canonical(adsRoot / fs::path(link), ec);
    if (ec) return std::nullopt;
    // A symbolic link inside the fixture must not lead out of it either.
    if (std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first != root.end())
        return std::nullopt;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

}  // namespace

// The lookups and PromotedBy hand out pointers into these vectors. They hold as long as the
// vectors do not grow, which is the case once Load has finished.
struct Fixture::Data {
    fs::path adsRoot;
    std::vector<Project> projects;
    std::vector<Promoted> catalogue;
    std::string region{kDefaultRegion};
    std::vector<std::string> warnings;

    const Project* FindProject(int id) const {
        for (const auto& project : projects)
            if (project.id == id) return &project;
        return nullptr;
    }

    const Promoted* FindPromoted(int id) const {
        for (const auto& promoted : catalogue)
            if (promoted.id == id) return &promoted;
        return nullptr;
    }

    // The projects that `project` advertises: listed, known to the catalogue, not itself.
    std::vector<const Promoted*> PromotedBy(const Project& project) const {
        std::vector<const Promoted*> out;
        // Keeps the order of the project's list, and an id listed twice comes out twice.
        for (int id : project.crossPromo) {
            const Promoted* promoted = FindPromoted(id);
            if (promoted != nullptr && id != project.id) out.push_back(promoted);
        }
        return out;
    }

    std::string RecordReply(const Project& project) const { return project.record.dump(); }

    // ordered_json keeps keys in insertion order, so the replies list their fields in the order
    // written in these builders.
    std::string PlacementsReply(const Project& project) const {
        return Json{{"Data", project.placements}}.dump();
    }

    // Two lines: banner values, then the ids.
    std::string MediationReply(const Project& project) const {
        // dump() without an indent writes no line breaks and escapes those inside strings, so the
        // "\n" here is the only one and a client can split on it.
        return Json{{"Data", project.banners}}.dump() + "\n" + Json{{"Data", project.adIds}}.dump();
    }

    // Two lines: the promoted ids (key "Id", which the client renames), then the promo lines.
    std::string ProjectListReply(const std::vector<const Promoted*>& promoted) const {
        // For a promoted project 7 with one message "Play", the first line is {"Data":[{"Id":7}]}
        // and the second {"Data":[{"Project":7,"PromoMessage":"Play"}]}. A project without
        // messages still appears in the first line.
        Json ids = Json::array();
        Json texts = Json::array();
        for (const Promoted* p : promoted) {
            ids.push_back(Json{{"Id", p->id}});
            for (const auto& message : p->messages)
                texts.push_back(Json{{"Project", p->id}, {"PromoMessage", message}});
        }
        return Json{{"Data", ids}}.dump() + "\n" + Json{{"Data", texts}}.dump();
    }

    // Writes one record per creative, with the project's name and download link repeated in each.
    // Ids the catalogue does not know are skipped without an error, so the result can be an empty
    // Data array.
    std::string AdUrlReply(const std::vector<int>& ids) const {
        Json records = Json::array();
        for (int id : ids) {
            const Promoted* p = FindPromoted(id);
            if (p == nullptr) continue;
            for (const auto& creative : p->creatives)
                records.push_back(Json{{"Name", p->name},
                                       {"Project", p->id},
                                       {"AdType", creative.adType},
                                       {"FileLink", creative.fileLink},
                                       {"DownloadLink", p->downloadLink}});
        }
        return Json{{"Data", records}}.dump();
    }

    // Checks the fields every project request carries. On success `project` is set and the
    // result is empty; otherwise the result is the error reply.
    std::optional<Reply> Authenticate(const FormFields& fields,
                                      std::initializer_list<std::string_view> required,
                                      const Project*& project) const {
        // The first absent name in `required` decides the error text, so the order of the list
        // matters when several fields are missing. The list must contain ProjectId, Signature and
        // Platform, because the lines below dereference those fields without a check.
        for (std::string_view name : required)
            if (FindField(fields, name) == nullptr)
                return TextReply(std::string(replies::kMissingField) + std::string(name));
        const auto id = ParseInt(*FindField(fields, "ProjectId"));
        // An id that is not a number and one that is not registered get the same reply.
        project = id ? FindProject(*id) : nullptr;
        if (project == nullptr) return TextReply(replies::kProjectMismatch);
        if (*FindField(fields, "Signature") != project->signature)
            return TextReply(replies::kInvalidSignature);
        const std::string& platform = *FindField(fields, "Platform");
        if (std::find(project->platforms.begin(), project->platforms.end(), platform) ==
            project->platforms.end())
            return TextReply(replies::kPlatformMismatch);
        return std::nullopt;
    }

    // The creative-link request names no project of its own: the signature and platform must
    // belong to some registered project.
    std::optional<Reply> AuthenticateAccount(const FormFields& fields) const {
        for (std::string_view name : {"Signature", "Platform", "Count"})
            if (FindField(fields, name) == nullptr)
                return TextReply(std::string(replies::kMissingField) + std::string(name));
        const std::string& signature = *FindField(fields, "Signature");
        const std::string& platform = *FindField(fields, "Platform");
        // Several projects may share a signature, so the search goes on after a platform that does
        // not fit. The flag remembers that the signature itself was known, which selects the
        // platform error over the signature error.
        bool knownSignature = false;
        for (const auto& project : projects) {
            if (project.signature != signature) continue;
            knownSignature = true;
            if (std::find(project.platforms.begin(), project.platforms.end(), platform) !=
                project.platforms.end())
                return std::nullopt;
        }
        return TextReply(knownSignature ? replies::kPlatformMismatch : replies::kInvalidSignature);
    }

    Reply AnswerAdUrls(const FormFields& fields) const {
        if (auto error = AuthenticateAccount(fields)) return *error;
        const auto count = ParseInt(*FindField(fields, "Count"));
        if (!count || *count < 0) return TextReply(replies::kCountMismatch);
        // "ProjectId" has 9 characters, so the bare name is not counted, and neither is one with a
        // suffix that is no number.
        int numbered = 0;
        for (const auto& [name, value] : fields)
            if (name.size() > 9 && name.starts_with("ProjectId") && ParseInt(name.substr(9)))
                ++numbered;
        // Equality with the fields sent also bounds the loop below: a huge Count is refused here
        // instead of driving the loop.
        if (numbered != *count) return TextReply(replies::kCountMismatch);
        std::vector<int> ids;
        // The numbers must run from 1 without a gap. With Count=2 and the fields ProjectId1 and
        // ProjectId3, the totals agree but the second pass reports ProjectId2 as missing.
        for (int k = 1; k <= *count; ++k) {
            const std::string name = "ProjectId" + std::to_string(k);
            const std::string* value = FindField(fields, name);
            if (value == nullptr) return TextReply(std::string(replies::kMissingField) + name);
            const auto id = ParseInt(*value);
            if (!id) return TextReply(replies::kProjectMismatch);
            ids.push_back(*id);
        }
        return JsonReply(AdUrlReply(ids));
    }

    void Warn(std::string message) { warnings.push_back(std::move(message)); }

    // Builds the replies that clients would receive and tests their text. It needs the catalogue
    // as well as the projects, so Load calls it last.
    void CheckReplies() {
        for (const auto& project : projects) {
            const std::string who = "project " + std::to_string(project.id) + ": ";
            if (LooksLikeError(RecordReply(project), true))
                Warn(who + "the project record reads as an error reply");
            // "failed" is tolerated in the placement list, unlike in the project record.
            if (LooksLikeError(PlacementsReply(project), false))
                Warn(who + "the placement list reads as an error reply");
            const std::string mediation = MediationReply(project);
            // This search is case-sensitive, unlike LooksLikeError: "Failed" in an id is reported
            // and "failed" is not.
            for (std::string_view word : {"Failed", "Invalid", "No Data"})
                if (mediation.find(word) != std::string::npos)
                    Warn(who + "the mediation ids contain \"" + std::string(word) + "\"");
            const auto promoted = PromotedBy(project);
            if (promoted.empty()) continue;
            const std::string list = ProjectListReply(promoted);
            if (LooksLikeError(list, true) || list.find(replies::kNoPromotion) != std::string::npos)
                Warn(who + "the promoted project list reads as an error reply");
            std::vector<int> ids;
            for (const Promoted* p : promoted) ids.push_back(p->id);
            if (LooksLikeError(AdUrlReply(ids), true))
                Warn(who + "the creative links read as an error reply");
        }
    }
};

// The special members are defined here because Data is incomplete in the header, and unique_ptr
// needs the full type to delete it. A moved-from Fixture holds no Data, so it must be loaded or
// assigned again before any other call.
Fixture::Fixture() : data_(std::make_unique<Data>()) {}
Fixture::~Fixture() = default;
Fixture::Fixture(Fixture&&) noexcept = default;
Fixture& Fixture::operator=(Fixture&&) noexcept = default;

// The reference points into the current Data; a later successful Load destroys that object, so
// copy the list to keep it.
const std::vector<std::string>& Fixture::Warnings() const {
    return data_->warnings;
}

bool Fixture::Load(const fs::path& dir, std::string& error) {
    auto data = std::make_unique<Data>();
    data->adsRoot = dir / "ads";
    // Names the file being read, so the handler below can put it in front of an exception's text.
    // It has to change before the next file is opened.
    std::string stage = "projects.json";
    try {
        std::string text;
        if (!ReadText(dir / "projects.json", text)) {
            error = (dir / "projects.json").string() + ": cannot be read";
            return false;
        }
        // Must be a named variable: at() returns a reference into it, and the loop would otherwise
        // walk a destroyed temporary.
        const Json projects = Json::parse(text);
        for (const Json& entry : projects.at("Projects")) {
            Project project;
            project.id = entry.at("ProjectId").get<int>();
            project.signature = entry.at("Signature").get<std::string>();
            project.platforms = entry.at("Platforms").get<std::vector<std::string>>();
            const std::string who = "project " + std::to_string(project.id) + ": ";
            for (const auto& platform : project.platforms)
                if (!IsMember(kPlatforms, platform))
                    throw std::runtime_error(who + "unknown platform \"" + platform + "\"");
            if (project.signature.size() < 35 || project.signature.size() > 55)
                data->Warn(who + "a signature has 35 to 55 characters");
            if (entry.contains("Record")) project.record = entry.at("Record");
            if (!project.record.is_object()) throw std::runtime_error(who + "Record is no object");
            if (entry.contains("Placements")) project.placements = entry.at("Placements");
            for (const Json& placement : project.placements) {
                const auto name = placement.at("Placement").get<std::string>();
                const auto type = placement.at("PlacementType").get<std::string>();
                // The value is discarded; the call is there to throw when Use is missing or is,
                // for example, a string.
                placement.at("Use").get<int>();
                if (!IsMember(kPlacementNames, name))
                    data->Warn(who + "unknown placement \"" + name + "\"");
                if (!IsMember(kPlacementTypes, type))
                    data->Warn(who + "unknown placement type \"" + type + "\"");
            }
            if (entry.contains("Mediation")) {
                project.hasMediation = true;
                project.banners = entry.at("Mediation").at("Banners");
                project.adIds = entry.at("Mediation").at("Ids");
                if (!project.banners.is_array() || !project.adIds.is_array())
                    throw std::runtime_error(who + "Mediation needs Banners and Ids arrays");
            }
            if (entry.contains("CrossPromo"))
                project.crossPromo = entry.at("CrossPromo").get<std::vector<int>>();
            // Has to come before the push_back, or the project would find itself.
            if (data->FindProject(project.id) != nullptr)
                throw std::runtime_error(who + "registered twice");
            data->projects.push_back(std::move(project));
        }

        stage = "crosspromo.json";
        // The catalogue is optional. Without it no id resolves, and cross-promotion requests get
        // the no-promotion reply.
        if (ReadText(dir / "crosspromo.json", text)) {
            const Json catalogue = Json::parse(text);
            for (const Json& entry : catalogue.at("Projects")) {
                Promoted promoted;
                promoted.id = entry.at("Id").get<int>();
                promoted.name = entry.at("Name").get<std::string>();
                promoted.downloadLink = entry.value("DownloadLink", std::string{});
                promoted.messages = entry.value("PromoMessages", std::vector<std::string>{});
                const std::string who = "promoted project " + std::to_string(promoted.id) + ": ";
                for (const Json& c : entry.value("Creatives", Json::array())) {
                    Creative creative{c.at("AdType").get<int>(),
                                      c.at("FileLink").get<std::string>()};
                    if (std::find(kAdTypesWithFiles.begin(), kAdTypesWithFiles.end(),
                                  creative.adType) == kAdTypesWithFiles.end())
                        data->Warn(who + "ad type " + std::to_string(creative.adType) +
                                   " is ignored by the game");
                    // Each branch only warns; the creative is kept either way. The prefix includes
                    // the slash, so "123/icon.png" does not count as being in the folder of
                    // project 12.
                    if (creative.fileLink.empty()) {
                        // an empty link is legal: the game keeps it and skips the format
                    } else if (!IsSafeRelativeLink(creative.fileLink)) {
                        data->Warn(who + "unsafe link \"" + creative.fileLink + "\"");
                    } else if (!creative.fileLink.starts_with(std::to_string(promoted.id) + "/")) {
                        data->Warn(who + "link \"" + creative.fileLink +
                                   "\" is outside the project's folder");
                    }
                    promoted.creatives.push_back(std::move(creative));
                }
                if (data->FindPromoted(promoted.id) != nullptr)
                    throw std::runtime_error(who + "listed twice");
                data->catalogue.push_back(std::move(promoted));
            }
        }

        // Sent out later exactly as read, without being parsed here.
        if (ReadText(dir / "region.json", text)) data->region = text;
    } catch (const std::exception& e) {
        error = (dir / stage).string() + ": " + e.what();
        return false;
    }

    // Links refused by the relative-link check were reported above, and empty ones are legal, so
    // both are left out of the search for missing files.
    for (const auto& promoted : data->catalogue)
        for (const auto& creative : promoted.creatives)
            if (IsSafeRelativeLink(creative.fileLink) &&
                !ResolveCreative(data->adsRoot, creative.fileLink))
                data->Warn("promoted project " + std::to_string(promoted.id) + ": file ads/" +
                           creative.fileLink + " is missing");
    data->CheckReplies();
    // Warnings are part of Data, so those of the previous load go away with it.
    data_ = std::move(data);
    return true;
}

// The path must match exactly. nullopt means that no endpoint has this path; a refused request is
// still an answer and returns a Reply.
std::optional<Reply> Fixture::AnswerForm(std::string_view path, const FormFields& fields) const {
    const Data& d = *data_;
    const Project* project = nullptr;
    if (path == "/lumo/fetchproject.php") {
        if (auto error =
                d.Authenticate(fields, {"ProjectId", "Signature", "Version", "Platform"}, project))
            return error;
        return JsonReply(d.RecordReply(*project));
    }
    if (path == "/lumo/fetchadplacements.php") {
        if (auto error = d.Authenticate(fields, {"ProjectId", "Signature", "Platform"}, project))
            return error;
        return JsonReply(d.PlacementsReply(*project));
    }
    if (path == "/al/fetchServerAdIds.php") {
        if (auto error = d.Authenticate(fields, {"Signature", "ProjectId", "Platform"}, project))
            return error;
        // Tested after authentication, so a wrong signature is reported first. A project with a
        // Mediation entry whose arrays are empty still gets the two-line reply.
        if (!project->hasMediation) return TextReply(replies::kNoMediationData);
        return TextReply(d.MediationReply(*project));
    }
    if (path == "/orvoads/scripts/fetchcpproject.php") {
        if (auto error = d.Authenticate(
                fields, {"ProjectId", "Signature", "Platform", "Brand", "Category"}, project))
            return error;
        // Membership is checked, but neither the brand nor the category changes which projects are
        // listed.
        if (!IsMember(kBrands, *FindField(fields, "Brand")))
            return TextReply(replies::kInvalidBrand);
        if (!IsMember(kCategories, *FindField(fields, "Category")))
            return TextReply(replies::kInvalidCategory);
        const auto promoted = d.PromotedBy(*project);
        if (promoted.empty()) return TextReply(replies::kNoPromotion);
        return TextReply(d.ProjectListReply(promoted));
    }
    if (path == "/orvoads/scripts/fetchcpadurl.php") return d.AnswerAdUrls(fields);
    return std::nullopt;
}

Reply Fixture::Region() const {
    return JsonReply(data_->region);
}

// The link is resolved on each call, so a file added after Load is found without loading again.
std::optional<fs::path> Fixture::CreativeFile(std::string_view link) const {
    return ResolveCreative(data_->adsRoot, link);
}

}  // namespace devserver
