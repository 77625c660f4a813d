/*
 * Turns text into one bounded, printable log line: redact first, then escape character by
 * character until the limit is reached.
 */
#include "platform/net/log_excerpt.h"

#include <cstdio>

#include "platform/core/log.h"

namespace net {

std::string LogExcerpt(std::string_view text, size_t maxChars) {
    // Redacting before the cut matters: a secret cut in half would no longer match.
    const std::string clean = engine::Log::Redact(text);
    std::string out;
    size_t used = 0;
    for (; used < clean.size(); ++used) {
        const char c = clean[used];
        // Unsigned, so that bytes from 0x80 up do not turn negative in the comparison and the hex
        // output.
        const auto byte = static_cast<unsigned char>(c);
        std::string piece;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\\') {
            piece = "\\\\";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            piece = escaped;
        } else {
            piece = std::string(1, c);
        }
        // An escape is never split at the cut.
        if (out.size() + piece.size() > maxChars) break;
        out += piece;
    }
    // The marker comes on top of maxChars and counts the bytes before redaction.
    if (used < clean.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace net
