/*
 * Takes a link apart with string views and stops at the first rule it breaks, giving a fixed
 * reason through Fail. The character scan comes first, so the later steps deal with printable
 * ASCII only; then scheme, authority, user information, port and host are checked in that order.
 * Path, query and fragment get no check beyond that scan.
 */
#include "platform/services/url_policy.h"

#include <algorithm>
#include <cctype>

namespace services {
namespace {

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Only a is lowered, so b must be passed in lower case already. The size test also keeps
// std::equal from reading past the end of b.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == y;
           });
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool ValidHost(std::string_view host) {
    if (host.empty()) return false;
    // The brackets are still part of host here. Size 3 is the shortest form with a character
    // between them, and only the inside is tested: "[::1]" is judged by "::1".
    if (host.front() == '[') {
        // An IPv6 literal.
        if (host.size() < 3 || host.back() != ']') return false;
        return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        });
    }
    return std::all_of(host.begin(), host.end(), IsHostChar);
}

bool ValidPort(std::string_view port) {
    // Five digits give at most 99999, which fits an int, so std::stoi cannot throw. An empty port,
    // as in "host:", is refused.
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int value = std::stoi(std::string(port));
    return value > 0 && value <= 65535;
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* why) {
    if (url.empty()) return Fail(why, "the link is empty");
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') return Fail(why, "the link contains a space");
        if (byte < 0x20 || byte == 0x7f) return Fail(why, "the link contains a control character");
        if (byte > 0x7f) return Fail(why, "the link is not plain ASCII (percent-encode it)");
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Fail(why, "the link has no scheme");
    const std::string_view scheme = url.substr(0, colon);
    if (!IEquals(scheme, "http") && !IEquals(scheme, "https"))
        return Fail(why, "only http and https links are opened");
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Fail(why, "the link has no host");
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return Fail(why, "the link carries user information");
    // The port follows the last colon outside an IPv6 literal's brackets.
    std::string_view host = authority;
    const size_t bracket = authority.rfind(']');
    const size_t portColon = authority.rfind(':');
    // In "[::1]:80" the bracket is at 4 and the last colon at 5, so the port is 80. In "[::1]" the
    // last colon is at 2, inside the brackets, and the whole authority is the host.
    if (portColon != std::string_view::npos &&
        (bracket == std::string_view::npos || portColon > bracket)) {
        if (!ValidPort(authority.substr(portColon + 1)))
            return Fail(why, "the link's port is not a number from 1 to 65535");
        host = authority.substr(0, portColon);
    }
    if (host.empty()) return Fail(why, "the link has no host");
    if (!ValidHost(host)) return Fail(why, "the link's host is not a host name or address");
    return true;
}

}  // namespace services
