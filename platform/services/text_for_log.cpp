/*
 * Builds the escaped copy in one pass, byte by byte: short escapes for newline, return and tab,
 * hex for other control bytes.
 */
#include "platform/services/text_for_log.h"

#include <cstdio>

namespace services {

std::string TextForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as below
        // 0x20; unsigned, they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Byte 0x1b gives \x1b, four characters plus the terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace services
