/*
 * Parses the command line, then prints the usage or runs the game and returns its result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game/app.h"
#include "game/options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    // Checked before help, so a bad option beside --help still exits with 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "ricochet: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    return RunGame(parsed.options, argv[0]);
}
