// libFuzzer target for the reader of `--input` pointer scripts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/ui/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto events = engine::ParsePointerScript(text, "script", &error);
    if (!events) {
        // The name "script" passed to ParsePointerScript has to come back as the prefix of the
        // error, so a refusal with an empty error aborts here too.
        FUZZ_CHECK(error.starts_with("script:"), "a refused script names the file and line");
        return 0;
    }
    double last = 0;
    for (const auto& e : *events) {
        // Equal times pass, and starting from 0 rules out a negative first time. The finiteness
        // test is needed as well, since infinity would satisfy the comparison.
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= last, "times never go back");
        FUZZ_CHECK(std::isfinite(e.event.position.x) && std::isfinite(e.event.position.y),
                   "positions are finite");
        last = e.time;
    }
    return 0;
}
