/*
 * Turns command-line arguments into Options, or into one error message for the caller to print.
 * ParseOptions walks the arguments once, taking values through a small lambda and checking them
 * with ParseNumber and IsServerUrl. It stops at the first bad argument, so the options may be half
 * filled and the error must be looked at first.
 */
#include "game/options.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

// The whole text must be a number that fits the type: "12x", " 12", "+12" and an overflowing value
// all fail. For an unsigned type "-1" fails as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A base address the game can put paths after: http:// or https://, a host, an optional port.
bool IsServerUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // Spaces and control characters are refused anywhere in the address. The cast matters where
    // char is signed, as bytes above 0x7f would otherwise be negative and count as control
    // characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // Credentials would travel with every request and show in every log line.
    if (host.find('@') != std::string_view::npos) return false;
    std::optional<std::string_view> port;
    // In "[::1]:8080" the bracket closes at 4, so the search for a colon starts there and skips
    // those inside the address. A plain host gives 0 and is searched from its start.
    const size_t close = host.starts_with('[') ? host.find(']') : 0;  // [IPv6]:port
    if (close == std::string_view::npos) return false;
    if (const size_t colon = host.find(':', close); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    // The last test refuses text between the bracket and the port: "[::1]x" is six characters long
    // where five are expected. A bare ":80" fails because its host is empty.
    if (host.empty() || host == "[]" || (close > 0 && host.size() != close + 1)) return false;
    unsigned number = 0;
    // No port is fine, but a colon with nothing after it is not, since ParseNumber refuses empty
    // text.
    return !port || (ParseNumber(std::string(*port), number) && number >= 1 && number <= 65535);
}

}  // namespace

// Kept by hand, so a new option needs a line here as well as a branch in ParseOptions.
std::string Usage() {
    return "Usage: ricochet [options]\n"
           "  --help              show this help\n"
           "  --headless          no window, no GL, silent audio, fixed 1/60 s frames\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      the persistent data directory\n"
           "  --resources DIR     the packaged resources\n"
           "  --server URL        base address of the maker's server\n"
           "  --seed N            seed of the random generator\n"
           "  --scene NAME        first scene (default: SplashScreen)\n"
           "  --input FILE        scripted pointer input\n"
           "  --autoplay          a bot plays the player's turns\n"
           "  --levels N          with --autoplay: play N levels like a player, then quit\n"
           "  --level             open GamePlay straight on the gameplay screen\n"
           "  --screenshot FILE   write a PNG of the last frame (window mode)\n"
           "  --billing OUTCOME   headless purchases: approve (default), cancel, pending or fail\n"
           "  --ads-debugger      open the ads debugger at start and log what it shows\n"
           "                      (TESTING builds; F9 opens it in a window)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // The two options may come in either order, so whether --levels has its --autoplay can only be
    // judged after the loop.
    bool levelsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the index past it, so the loop does not read it as an
        // option. It accepts anything that is not empty: "--scene --headless" names a scene
        // "--headless". An empty argument counts as missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a later mistake is still reported.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--level") {
            o.level = true;
        } else if (a == "--ads-debugger") {
            o.adsDebugger = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            // The type is signed, so "-5" parses and is then caught by the range test.
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--levels") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                r.error = "--levels needs a whole number of at least 1, not '" + v + "'";
                return r;
            }
            o.levels = n;
            levelsGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--resources") {
            if (!value(o.resources)) return r;
        } else if (a == "--server") {
            if (!value(o.server)) return r;
            if (!IsServerUrl(o.server)) {
                r.error = "--server needs an http:// or https:// address with a host, not '" +
                          o.server + "'";
                return r;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--input") {
            if (!value(o.input)) return r;
            // With an error code the check does not throw; a path that does not exist is simply
            // not a directory and passes here.
            std::error_code ec;
            if (std::filesystem::is_directory(o.input, ec)) {
                r.error = "--input needs a script file, not the directory '" + o.input + "'";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--billing") {
            if (!value(v)) return r;
            const auto outcome = services::PurchaseOutcomeFromString(v);
            if (!outcome) {
                r.error = "--billing needs approve, cancel, pending or fail, not '" + v + "'";
                return r;
            }
            o.billing = *outcome;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Naming a count without the bot is an error even when it equals the default, which is why a
    // flag is tested and not the number.
    if (levelsGiven && !o.autoplay) r.error = "--levels is played by the bot: add --autoplay";
    return r;
}
