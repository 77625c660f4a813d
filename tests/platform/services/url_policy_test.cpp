/*
 * Runs a table of links through IsOpenableUrl and compares the verdict with the one each row
 * expects. It also ties the verdict to the reason text: a refused link must come with a reason and
 * an accepted one must leave it empty.
 */
#include "platform/services/url_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlPolicyTest, OnlyWebLinksWithAHostPass) {
    struct Case {
        std::string url;
        bool open;
    };
    // The scheme may be in either case, but a host must follow the two slashes, and a port must be
    // a number from 1 to 65535. White space, control characters, backslashes, bytes beyond ASCII
    // and a user part before the host are refused. The row with an embedded null passes its
    // length, 20 characters of link plus the null and x, or the string would end at the null.
    const Case cases[] = {
        {"https://host/path?q", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/Store", true},
        {"hTtP://example.com:8080/a#frag", true},
        {"https://[::1]:8443/", true},
        {"https://play.example.com/store/apps/details?id=com.x&hl=en", true},
        // Characters a shell would act on are plain text to a program started without one.
        {"https://example.com/$(reboot);x|y&z'\"`", true},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0aalert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"market://details?id=com.x", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https:example.com", false},
        {"https:/example.com", false},
        {"//example.com/", false},
        {"example.com", false},
        {"", false},
        {"Not Fetched", false},
        {"https://example.com/a b", false},
        {" https://example.com/", false},
        {"https://example.com/\n", false},
        {"https://example.com/\r\nX: y", false},
        {"https://exa\tmple.com/", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com\x7f/", false},
        {"https://b\xc3\xa4ume.example/", false},
        {"https://bank.example@evil.example/", false},
        {"https://example.com:/", false},
        {"https://example.com:0/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:80a/", false},
        {"https://exa\\mple.com/", false},
        {"https://[::1/", false},
        {"-https://example.com/", false},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps one refusal's reason from leaking into the next check.
        std::string why;
        EXPECT_EQ(services::IsOpenableUrl(c.url, &why), c.open) << '"' << c.url << '"';
        EXPECT_EQ(why.empty(), c.open) << '"' << c.url << "\": " << why;
    }
}

}  // namespace
