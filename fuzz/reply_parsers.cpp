// libFuzzer target for everything that reads a reply of the maker's server.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/shared/shared_utils.h"
#include "kit/startup/config_replies.h"
#include "mediation/region_reply.h"

using namespace Quillmark;

// Results and error texts are dropped, so only a crash, a hang or a sanitizer report counts as a
// finding. Both Lumora readers can share one error string because nobody reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    Shared::SharedUtils::HasError_Lumo(reply, true);
    Shared::SharedUtils::HasError_AL(reply);
    std::string error;
    Lumora::Generic::ReadProjectRecord(reply, &error);
    Lumora::Generic::ReadPlacements(reply, &error);
    Adloom::ReadRegionReply(reply);
    return 0;
}
