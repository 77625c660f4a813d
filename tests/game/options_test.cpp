/*
 * Feeds lists of command-line words to ParseOptions and reads back a result that holds both the
 * options and an error text. An empty error means the line was accepted. Refusals are mostly
 * checked by a fragment of the message, so its wording can change as long as it still names the
 * offending word or the reason.
 */
#include "game/options.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(OptionsTest, ReadsEveryOption) {
    auto r = ParseOptions({"--headless", "--frames", "900", "--data-dir", "D", "--resources", "R",
                           "--server", "http://127.0.0.1:8080", "--seed", "42", "--scene",
                           "GamePlay", "--input", "in.txt", "--autoplay", "--screenshot", "s.png"});
    // Stops here on a refusal, so that one parse error does not show up as a string of wrong
    // fields.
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

// Numbers must use up the whole word, so "5x" and "1.5" are refused, and an empty value counts as
// a missing one.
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

// A port, when given, must be a number from 1 to 65535, and an IPv6 host needs closed, non-empty
// brackets. User names, spaces and line breaks are refused, while paths and queries may follow the
// host.
TEST(OptionsTest, ServerMustBeAnHttpAddressWithAHost) {
    for (const char* good :
         {"http://127.0.0.1:8080", "https://config.quillmark.games", "http://localhost/base/",
          "http://[::1]:8080", "https://[::1]", "http://host:65535/x?y"}) {
        auto r = ParseOptions({"--server", good});
        EXPECT_EQ(r.error, "") << good;
        EXPECT_EQ(r.options.server, good);
    }
    for (const char* bad : {"127.0.0.1:8080", "http://", "https://", "http:///path", "http://:8080",
                            "http://host:", "http://host:0", "http://host:65536", "http://host:80x",
                            "http://user:pw@host", "http://ho st", "http://host\n", "http://[::1",
                            "http://[]:80", "http://[::1]x", "HTTP//host"}) {
        auto r = ParseOptions({"--server", bad});
        EXPECT_NE(r.error.find("--server needs an http:// or https:// address"), std::string::npos)
            << bad << ": " << r.error;
    }
}

TEST(OptionsTest, InputMustNotBeADirectory) {
    // The system's temporary directory is a handy path that exists and is not a file.
    const auto dir = std::filesystem::temp_directory_path();
    auto r = ParseOptions({"--input", dir.string()});
    EXPECT_EQ(r.error, "--input needs a script file, not the directory '" + dir.string() + "'");
    // A file that does not exist yet is the loader's to report, with its own reason.
    EXPECT_EQ(ParseOptions({"--input", (dir / "no-such-script.txt").string()}).error, "");
}

}  // namespace
