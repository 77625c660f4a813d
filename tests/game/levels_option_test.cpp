// --levels: how many levels the bot plays before it quits.
#include <gtest/gtest.h>

#include "game/options.h"

namespace {

// A count is accepted only beside --autoplay, in either order, and --autoplay alone means one
// level. Zero, a negative number, a word and a number too large to hold are refused with the bad
// value quoted back.
TEST(LevelsOptionTest, CountsLevelsForTheBotOnly) {
    struct Case {
        std::vector<std::string> args;
        int levels;            // when accepted
        const char* mentions;  // in the error, when refused
    };
    const Case cases[] = {
        {{"--autoplay"}, 1, nullptr},
        {{"--autoplay", "--levels", "6"}, 6, nullptr},
        {{"--levels", "2", "--autoplay"}, 2, nullptr},
        {{"--autoplay", "--levels", "0"}, 0, "'0'"},
        {{"--autoplay", "--levels", "-1"}, 0, "'-1'"},
        {{"--autoplay", "--levels", "six"}, 0, "'six'"},
        {{"--autoplay", "--levels", "99999999999"}, 0, "99999999999"},
        {{"--autoplay", "--levels"}, 0, "needs a value"},
        {{"--levels", "3"}, 0, "--autoplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult r = ParseOptions(c.args);
        // A null mentions marks a row that must parse. For {"--levels", "3"} the error has to name
        // --autoplay, the option it lacks.
        if (c.mentions) {
            EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.options.levels, c.levels);
        }
    }
    EXPECT_NE(Usage().find("--levels N"), std::string::npos);
}

}  // namespace
