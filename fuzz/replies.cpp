// libFuzzer target for the readers of the maker's servers' replies. Each reader is a target of
// its own (its own corpus and coverage figures): `fuzz_replies --reader=NAME ...`;
// `fuzz_replies --list` names them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "houseads/cross_promo_replies.h"
#include "kit/shared/shared_utils.h"
#include "kit/startup/config_replies.h"
#include "mediation/mediation_id_replies.h"
#include "mediation/region_replies.h"
#include "platform/data/json_mapper.h"

using namespace Quillmark;

namespace {

void ErrorReply(std::string_view reply) {
    using Shared::SharedUtils;
    const bool lumo = SharedUtils::HasError_Lumo(reply, false);
    FUZZ_CHECK(SharedUtils::HasError_AL(reply) == lumo, "the two channels judge alike");
    FUZZ_CHECK(!SharedUtils::HasError_Lumo(reply, true) || lumo, "ignoring 'failed' finds less");
}

void ProjectRecordReply(std::string_view reply) {
    std::string error;
    const auto record = Lumora::Generic::ReadProjectRecord(reply, &error);
    FUZZ_CHECK(record || !error.empty(), "a refused reply says why");
    if (!record) return;
    // What was read writes out and reads back the same.
    const std::string text = data::ToJsonText(*record);
    const auto again = Lumora::Generic::ReadProjectRecord(text, &error);
    FUZZ_CHECK(again && data::ToJsonText(*again) == text, "the record reads back");
}

void PlacementsReply(std::string_view reply) {
    std::string error;
    const auto placements = Lumora::Generic::ReadPlacements(reply, &error);
    FUZZ_CHECK(placements || !error.empty(), "a refused reply says why");
    if (!placements) return;
    for (const auto& p : *placements) {
        FUZZ_CHECK(Shared::ParseEnum<Shared::PlacementNames>(Shared::ToString(p.PlacementName)),
                   "only declared placement names are taken");
        FUZZ_CHECK(Shared::ParseEnum<Shared::PlacementTypes>(Shared::ToString(p.PlacementType)),
                   "only declared placement types are taken");
    }
}

void RegionReply(std::string_view reply) {
    const auto r = Adloom::ReadRegionReply(reply);
    FUZZ_CHECK((r.region == Adloom::EEARegionStatus::Unknown) != r.error.empty(),
               "an answer is either read or says why not");
    FUZZ_CHECK(r.error.size() < 400 && r.error.find('\n') == std::string::npos,
               "the reason fits one short log line");
}

void MediationIdReply(std::string_view reply) {
    const auto r = Adloom::ReadMediationIdReply(reply);
    using Kind = Adloom::MediationIdReply::Kind;
    FUZZ_CHECK((r.kind == Kind::Unreadable) != r.error.empty(), "an unreadable answer says why");
    FUZZ_CHECK(r.kind == Kind::Ids || (r.banners.empty() && r.ids.empty()),
               "nothing of a refused or unreadable answer is kept");
}

void CrossPromoListReply(std::string_view reply) {
    const auto r = OrvoAds::ReadProjectListReply(reply);
    using Kind = OrvoAds::ProjectListReply::Kind;
    FUZZ_CHECK((r.kind == Kind::Unreadable) != r.error.empty(), "an unreadable answer says why");
    FUZZ_CHECK(r.kind == Kind::Projects || (r.projects.empty() && r.promoTexts.empty()),
               "nothing of a refused or unreadable answer is kept");
    FUZZ_CHECK(r.projects.size() <= OrvoAds::kMaxPromotedProjects, "the list is bounded");
}

// Every link a catalogue keeps lies inside its own project's folder, and every list holds
// positions of the catalogue, each once.
void CrossPromoLinksReply(std::string_view reply) {
    const auto r = OrvoAds::ReadAdLinkReply(reply);
    using Kind = OrvoAds::AdLinkReply::Kind;
    FUZZ_CHECK((r.kind == Kind::Unreadable) != r.error.empty(), "an unreadable answer says why");
    FUZZ_CHECK(r.kind == Kind::Links || r.urls.empty(), "nothing of a refused answer is kept");
    FUZZ_CHECK(r.urls.size() <= OrvoAds::kMaxLinkRecords, "the records are bounded");
    std::vector<int32_t> projects;
    for (const auto& url : r.urls)
        if (projects.size() < 8 &&
            std::find(projects.begin(), projects.end(), url.Project) == projects.end())
            projects.push_back(url.Project);
    const auto c = OrvoAds::BuildCatalogue(projects, {}, r.urls);
    FUZZ_CHECK(c.adData.size() == projects.size(), "one entry per project");
    for (const auto* list : {&c.IconAds, &c.BannerAds, &c.InterstitialAds, &c.InterstitialVideoAds,
                             &c.VideoAds, &c.NativeAds, &c.NativeVideoAds}) {
        const std::set<int32_t> distinct(list->begin(), list->end());
        FUZZ_CHECK(distinct.size() == list->size(), "a list holds each position once");
        for (int32_t p : *list)
            FUZZ_CHECK(p >= 0 && static_cast<size_t>(p) < c.adData.size(), "lists hold positions");
    }
    const auto kept = [](const std::string& link, int32_t project) {
        return link.empty() || OrvoAds::RefuseCreativeLink(link, project).empty();
    };
    for (const auto& e : c.adData) {
        FUZZ_CHECK(kept(e.iconFileLink, e.project), "the icon link stays in its folder");
        for (const auto* links :
             {&e.interstitialFileLink, &e.videoFileLink, &e.interstitialVideoLink})
            for (const auto& link : *links)
                FUZZ_CHECK(kept(link, e.project), "every link stays in its folder");
    }
}

struct Reader {
    const char* name;
    void (*read)(std::string_view reply);
};

// One line per reader.
constexpr Reader kReaders[] = {
    {"error_reply", ErrorReply},
    {"project_record_reply", ProjectRecordReply},
    {"placements_reply", PlacementsReply},
    {"region_reply", RegionReply},
    {"mediation_id_reply", MediationIdReply},
    {"cross_promo_list_reply", CrossPromoListReply},
    {"cross_promo_links_reply", CrossPromoLinksReply},
};

void (*chosen)(std::string_view) = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::string_view kFlag = "--reader=";
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (arg == "--list") {
            for (const auto& r : kReaders) std::printf("%s\n", r.name);
            std::exit(0);
        }
        if (arg.starts_with(kFlag))
            for (const auto& r : kReaders)
                if (arg.substr(kFlag.size()) == r.name) chosen = r.read;
    }
    if (!chosen) {
        std::fprintf(stderr,
                     "fuzz_replies: name a reader with --reader=NAME (--list names them)\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    chosen(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
