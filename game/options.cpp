#include "game/options.h"

#include <charconv>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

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
           "  --level             open GamePlay straight on the gameplay screen\n"
           "  --screenshot FILE   write a PNG of the last frame (window mode)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--level") {
            o.level = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.frames = n;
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
            if (o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0) {
                r.error = "--server needs an http:// or https:// address, not '" + o.server + "'";
                return r;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--input") {
            if (!value(o.input)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}
