/*
 * Checks that registered secrets are replaced with "<redacted>" before a message reaches a sink. A
 * message passes from Log to an in-memory sink and a file sink, and the first test compares both
 * with the same expected text. Sinks and secrets are static state of Log, so the fixture clears
 * them before and after each test.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace {

using engine::Log;

constexpr const char* kSignature = "RDUEL-DEV-7f3a9c2e41b84d06a5e1c9f0b2d7";

class LogSecretsTest : public ::testing::Test {
  protected:
    LogSecretsTest() {
        Log::ClearSinks();
        Log::ClearSecrets();
        Log::AddSink(capture);
        Log::AddSink(file);
    }
    ~LogSecretsTest() override {
        Log::ClearSinks();
        Log::ClearSecrets();
    }
    std::string FileText() {
        // Log and the fixture both hold the sink, so both references have to go before the file
        // closes and its text can be read in full.
        Log::RemoveSink(file);
        file.reset();  // closes it
        return testing_support::ReadText(dir / "log.txt");
    }

    // Declared before the file sink, so the directory is there first and outlives it.
    testing_support::TempDir dir;
    std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
    std::shared_ptr<engine::FileSink> file =
        std::make_shared<engine::FileSink>((dir / "log.txt").string());
};

TEST_F(LogSecretsTest, EverySinkSeesRegisteredSecretsRedacted) {
    Log::AddSecret(kSignature);
    // Registering the raw value also covers its percent-encoded form, in which the space, slash
    // and plus become %20, %2F and %2B.
    Log::AddSecret("app key/with+signs");
    struct Case {
        std::string message;
        std::string written;
    } cases[] = {
        {std::string("Signature=") + kSignature, "Signature=<redacted>"},
        {std::string(kSignature) + kSignature + " twice", "<redacted><redacted> twice"},
        {"key app key/with+signs end", "key <redacted> end"},
        {"encoded app%20key%2Fwith%2Bsigns", "encoded <redacted>"},
        {"nothing secret here", "nothing secret here"},
        {"half of it: RDUEL-DEV-7f3a", "half of it: RDUEL-DEV-7f3a"},
    };
    for (const Case& c : cases) Log::Warning(c.message);

    ASSERT_EQ(capture->Entries().size(), std::size(cases));
    std::string expectedFile;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(capture->Entries()[i].message, cases[i].written);
        expectedFile += "warning: " + cases[i].written + "\n";
    }
    EXPECT_EQ(FileText(), expectedFile);
}

TEST_F(LogSecretsTest, ASecretInsideALongerOneIsReplacedWithIt) {
    Log::AddSecret("abcdefgh");
    // Registered after the shorter value on purpose: replacing that one first would leave
    // "xx-<redacted>-yy".
    Log::AddSecret("xx-abcdefgh-yy");
    Log::Info("xx-abcdefgh-yy and abcdefgh");
    EXPECT_EQ(capture->Entries().at(0).message, "<redacted> and <redacted>");
}

TEST_F(LogSecretsTest, ValuesTooShortToBeSecretsAreIgnored) {
    // The longest value here has seven characters, while the eight of "abcdefgh" above are enough.
    // If "1" were accepted, the digit would vanish from ordinary messages.
    for (const char* value : {"", "1", "Google", "1234567"}) Log::AddSecret(value);
    Log::Info("Project ID: 1234567 - Platform: Google");
    EXPECT_EQ(capture->Entries().at(0).message, "Project ID: 1234567 - Platform: Google");
    Log::ClearSecrets();
    Log::AddSecret(kSignature);
    Log::ClearSecrets();
    Log::Info(kSignature);
    EXPECT_EQ(capture->Entries().at(1).message, kSignature);
}

}  // namespace
