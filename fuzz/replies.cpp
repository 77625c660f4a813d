// libFuzzer target for the readers of the maker's servers' replies. Each reader is a target of
// its own (its own corpus and coverage figures): `fuzz_replies --reader=NAME ...`;
// `fuzz_replies --list` names them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "kit/shared/shared_utils.h"
#include "kit/startup/config_replies.h"
#include "mediation/mediation_id_replies.h"
#include "mediation/region_replies.h"
#include "platform/data/json_mapper.h"

using namespace Quillmark;

namespace {

void ErrorReply(std::string_view reply) {
    using Shared::SharedUtils;
    // This verdict is the baseline: HasError_AL has to match it exactly, while the call that
    // passes true is only tied to it in one direction.
    const bool lumo = SharedUtils::HasError_Lumo(reply, false);
    FUZZ_CHECK(SharedUtils::HasError_AL(reply) == lumo, "the two channels judge alike");
    // Written as an implication: if the call with true finds an error, the call with false must
    // have found one too. The reverse may differ, so an error seen only with false passes.
    FUZZ_CHECK(!SharedUtils::HasError_Lumo(reply, true) || lumo, "ignoring 'failed' finds less");
}

void ProjectRecordReply(std::string_view reply) {
    std::string error;
    const auto record = Lumora::Generic::ReadProjectRecord(reply, &error);
    FUZZ_CHECK(record || !error.empty(), "a refused reply says why");
    if (!record) return;
    // What was read writes out and reads back the same.
    const std::string text = data::ToJsonText(*record);
    // The second read takes the text written from the first record, and the two written texts are
    // compared. The reply itself is no yardstick, because its spacing may differ from what
    // ToJsonText writes.
    const auto again = Lumora::Generic::ReadProjectRecord(text, &error);
    FUZZ_CHECK(again && data::ToJsonText(*again) == text, "the record reads back");
}

void PlacementsReply(std::string_view reply) {
    std::string error;
    const auto placements = Lumora::Generic::ReadPlacements(reply, &error);
    FUZZ_CHECK(placements || !error.empty(), "a refused reply says why");
    if (!placements) return;
    for (const auto& p : *placements) {
        // Each value goes to its name and back through ParseEnum. The check therefore relies on
        // ToString giving an undeclared value a text that ParseEnum refuses.
        FUZZ_CHECK(Shared::ParseEnum<Shared::PlacementNames>(Shared::ToString(p.PlacementName)),
                   "only declared placement names are taken");
        FUZZ_CHECK(Shared::ParseEnum<Shared::PlacementTypes>(Shared::ToString(p.PlacementType)),
                   "only declared placement types are taken");
    }
}

void RegionReply(std::string_view reply) {
    const auto r = Adloom::ReadRegionReply(reply);
    // Comparing two booleans with != demands that exactly one holds: an Unknown region needs a
    // reason, and a known region must come with an empty error.
    FUZZ_CHECK((r.region == Adloom::EEARegionStatus::Unknown) != r.error.empty(),
               "an answer is either read or says why not");
    // The limit counts bytes: 399 pass and 400 abort.
    FUZZ_CHECK(r.error.size() < 400 && r.error.find('\n') == std::string::npos,
               "the reason fits one short log line");
}

void MediationIdReply(std::string_view reply) {
    const auto r = Adloom::ReadMediationIdReply(reply);
    using Kind = Adloom::MediationIdReply::Kind;
    // This works in both directions: kinds other than Unreadable, a refusal included, must leave
    // the error empty.
    FUZZ_CHECK((r.kind == Kind::Unreadable) != r.error.empty(), "an unreadable answer says why");
    // Only the Ids kind may fill banners or ids, and it may also leave both empty.
    FUZZ_CHECK(r.kind == Kind::Ids || (r.banners.empty() && r.ids.empty()),
               "nothing of a refused or unreadable answer is kept");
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
};

// Set by LLVMFuzzerInitialize, which libFuzzer runs before the first input. LLVMFuzzerTestOneInput
// calls through it without a null test, so initialization must exit rather than return while it is
// unset.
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
        // An unknown name leaves the choice as it was, so on its own it ends in the exit with
        // status 2 below. When several known names are given, the last one wins.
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
