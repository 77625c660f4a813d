/*
 * Checks how net::LogExcerpt turns arbitrary bytes into one short printable line, first over a
 * table of inputs, then with a secret registered in engine::Log.
 */
#include "platform/net/log_excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace {

TEST(LogExcerptTest, ShortPrintableAndOneLine) {
    struct Case {
        std::string text;
        // Limits the escaped text, not counting the "... (N bytes)" suffix, where N is the raw
        // input length. With limit 10, eight letters plus a four-character \x01 escape would make
        // 12, so the cut falls back to 8.
        size_t maxChars;
        std::string excerpt;
    } cases[] = {
        {"Invalid Signature", 120, "Invalid Signature"},
        {"", 120, ""},
        {"two\nlines\r\tand a bell\a", 120, "two\\nlines\\r\\tand a bell\\x07"},
        {"\x1b[2J cleared", 120, "\\x1b[2J cleared"},
        {"back\\slash", 120, "back\\\\slash"},
        {std::string("nul\0byte", 8), 120, "nul\\x00byte"},
        {"caf\xc3\xa9", 120, "caf\\xc3\\xa9"},
        {std::string(120, 'x'), 120, std::string(120, 'x')},
        {std::string(121, 'x'), 120, std::string(120, 'x') + "... (121 bytes)"},
        {std::string(8 << 20, 'x'), 120, std::string(120, 'x') + "... (8388608 bytes)"},
        // An escape is never cut in half.
        {"abcdefgh\x01z", 10, "abcdefgh... (10 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excerpt);
        EXPECT_EQ(net::LogExcerpt(c.text, c.maxChars), c.excerpt);
    }
}

TEST(LogExcerptTest, SecretsAreRedactedBeforeTheCut) {
    // The expected 64 is the length before redaction: 10 + 38 + 16.
    const std::string secret = "RDDYU-JSD-3i8o6j8h19m00c64e0i8r7e7l2l2";
    engine::Log::AddSecret(secret);
    // Cut after the redaction, so no part of the secret shows even where the cut falls in it.
    EXPECT_EQ(net::LogExcerpt("Signature=" + secret + "&Platform=Google", 16),
              "Signature=<redac... (64 bytes)");
    // Secrets are registered through static calls, so one left behind could alter later tests'
    // excerpts.
    engine::Log::ClearSecrets();
}

}  // namespace
