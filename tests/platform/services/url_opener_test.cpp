/*
 * Checks what UrlOpener::Open does with a link under three implementations: the one a headless
 * engine supplies, a recording one put in its place, and the desktop one that starts another
 * program. The desktop tests use a small shell script as the opener, which leaves its findings as
 * files in the fixture's data directory. The script runs as a separate process, so a test must
 * wait for its marker file before reading the results.
 */
#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/services/desktop_url_opener.h"
#include "support/engine_fixture.h"
#include "support/recording_services.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::WriteText;

// Sends this process' standard output and error to a file while it lives, as a child started
// meanwhile inherits them.
class RedirectOutput {
  public:
    explicit RedirectOutput(const fs::path& file) {
        // Text already buffered must go to the old target, not into the file.
        std::fflush(nullptr);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int i = 0; i < 2; ++i) {
            // saved_[0] keeps descriptor 1 and saved_[1] descriptor 2, so that the destructor can
            // put them back.
            saved_[i] = dup(i + 1);
            dup2(fd, i + 1);
        }
        close(fd);
    }
    ~RedirectOutput() {
        // Without this flush, text still buffered would come out on the real output after the
        // switch back.
        std::fflush(nullptr);
        for (int i = 0; i < 2; ++i) {
            dup2(saved_[i], i + 1);
            close(saved_[i]);
        }
    }

  private:
    int saved_[2];
};

class UrlOpenerTest : public testing_support::EngineTest {
  protected:
    // A stand-in for the desktop's opener that writes its argument count and arguments, one a
    // line, into args.txt, then args.done.
    fs::path FakeOpener() {
        const fs::path script = dataDir() / "opener.sh";
        // args.done is touched last, so once it exists args.txt is complete. The two noise lines
        // give the output check something to catch.
        WriteText(script,
                  "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; }"
                  " > \"" +
                      (dataDir() / "args.txt").string() +
                      "\"\n"
                      "echo noise; echo noise >&2\n"
                      "touch \"" +
                      (dataDir() / "args.done").string() + "\"\n");
        chmod(script.c_str(), 0755);
        return script;
    }
    // Polls every 10 ms for up to 500 rounds, about 5 seconds, and returns early once the file
    // exists.
    bool WaitFor(const fs::path& file) {
        for (int i = 0; i < 500 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(file);
    }
};

TEST_F(UrlOpenerTest, HeadlessRunsLogTheLinkAndStartNothing) {
    auto& opener = engine().services().Get<services::UrlOpener>();
    ASSERT_NE(dynamic_cast<services::LoggedUrlOpener*>(&opener), nullptr);
    EXPECT_TRUE(opener.Open("https://example.com/more?x=1"));
    EXPECT_TRUE(log().Contains("OpenURL: https://example.com/more?x=1"));
}

TEST_F(UrlOpenerTest, RefusedLinksAreAWarningAndReachNoImplementation) {
    auto& opener = engine().services().Provide<services::UrlOpener>(
        std::make_unique<testing_support::RecordingUrlOpener>());
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    // The line break would let a link forge a second log entry if it were logged as it stands.
    EXPECT_FALSE(opener.Open("https://example.com/\nOpenURL: https://evil.example/"));
    EXPECT_TRUE(opener.Open("https://example.com/"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/"});
    ASSERT_EQ(log().Entries().size(), 2u);
    for (const auto& e : log().Entries()) {
        EXPECT_EQ(e.level, engine::LogLevel::Warning);
        EXPECT_EQ(e.message.find('\n'), std::string::npos) << "one log line: " << e.message;
    }
    EXPECT_FALSE(log().Contains("OpenURL:  https://evil"));
}

TEST_F(UrlOpenerTest, DesktopOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
    services::DesktopUrlOpener opener(FakeOpener().string());
    // A shell would run the touch commands in this link and leave a file named pwned.
    const std::string url = "https://example.com/$(touch${IFS}pwned);touch%20pwned|x&y='z'";
    {
        // The scope ends only after args.done appears, so the redirection covers the script's
        // whole noisy part.
        RedirectOutput output(dataDir() / "output.txt");
        ASSERT_TRUE(opener.Open(url));
        ASSERT_TRUE(WaitFor(dataDir() / "args.done"));
    }
    EXPECT_EQ(ReadText(dataDir() / "args.txt"), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dataDir() / "pwned"));
    // The opener's output stays out of standard output, which is the game's log.
    EXPECT_EQ(ReadText(dataDir() / "output.txt"), "");
}

TEST_F(UrlOpenerTest, DesktopOpenerThatCannotStartIsAWarning) {
    services::DesktopUrlOpener opener((dataDir() / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://example.com/"));
    ASSERT_EQ(log().Entries().size(), 1u);
    EXPECT_EQ(log().Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log().Contains("no-such-opener"));
}

}  // namespace
