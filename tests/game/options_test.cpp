#include "game/options.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsTest, ReadsEveryOption) {
    auto r = ParseOptions({"--headless", "--frames", "900", "--data-dir", "D", "--resources", "R",
                           "--server", "http://127.0.0.1:8080", "--seed", "42", "--scene",
                           "GamePlay", "--input", "in.txt", "--autoplay", "--screenshot", "s.png"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless && o.autoplay);
    EXPECT_EQ(o.frames, 900);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.resources, "R");
    EXPECT_EQ(o.server, "http://127.0.0.1:8080");
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.input, "in.txt");
    EXPECT_EQ(o.screenshot, "s.png");
}

TEST(OptionsTest, BadCommandLinesAreRejectedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    for (const Case& c :
         {Case{{"--bogus"}, "--bogus"}, Case{{"--frames"}, "needs a value"},
          Case{{"--frames", "ten"}, "ten"}, Case{{"--frames", "-3"}, "-3"},
          Case{{"--frames", "5x"}, "5x"}, Case{{"--seed", "1.5"}, "1.5"},
          Case{{"--server", "ftp://x"}, "ftp://x"}, Case{{"--data-dir", ""}, "needs a value"},
          Case{{"--headless", "extra"}, "extra"}}) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
    }
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
}

}  // namespace
