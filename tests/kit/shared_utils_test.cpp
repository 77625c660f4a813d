/*
 * Checks the shared helpers: spotting error words in server replies, the log channels with their
 * common switch, reading a JSON array wrapped in an object, and looking up project metadata. The
 * reply cases are a table run through one parameterised test. The log tests need the engine
 * fixture to capture output, while the JSON and metadata tests run without it.
 */
#include "kit/shared/shared_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "kit/shared/json_helper.h"
#include "support/engine_fixture.h"

using Quillmark::Shared::JsonHelper;
using Quillmark::Shared::SharedUtils;

namespace {

struct ErrorCase {
    const char* reply;
    bool lumo;          // HasError_Lumo(reply, false)
    bool lumoIgnoring;  // HasError_Lumo(reply, true)
    bool al;            // HasError_AL(reply)
};

// One row gives the expected answer of all three checks for the same reply, so a change in one of
// them shows against the others.
class ErrorReplyTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReplyTest, RecognisesErrorWordsInAnyCase) {
    const ErrorCase& c = GetParam();
    EXPECT_EQ(SharedUtils::HasError_Lumo(c.reply, false), c.lumo) << c.reply;
    EXPECT_EQ(SharedUtils::HasError_Lumo(c.reply, true), c.lumoIgnoring) << c.reply;
    EXPECT_EQ(SharedUtils::HasError_AL(c.reply), c.al) << c.reply;
}

// Words are found inside longer ones and in any case. The placement name LevelFailed therefore
// counts as an error until the caller asks for that word to be ignored; "Request FAILED" then
// passes too, while the invalid and mismatch replies still count.
INSTANTIATE_TEST_SUITE_P(Replies, ErrorReplyTest,
                         testing::Values(ErrorCase{R"({"ShowAds":true})", false, false, false},
                                         ErrorCase{"Sorry, no such project", true, true, true},
                                         ErrorCase{"INVALID signature", true, true, true},
                                         ErrorCase{"Signature MisMatch", true, true, true},
                                         ErrorCase{R"({"Data":[{"Placement":"LevelFailed"}]})",
                                                   true, false, true},
                                         ErrorCase{"Request FAILED", true, false, true},
                                         ErrorCase{"", false, false, false}));

class LogChannelTest : public testing_support::EngineTest {};

TEST_F(LogChannelTest, ChannelsWriteOnlyWhileLogsAreEnabled) {
    // All six channels share one signature and obey the same static switch, so one loop can show
    // that none of them writes while it is off.
    const std::vector<void (*)(std::string_view)> all = {
        SharedUtils::ShowMessage_Lumo, SharedUtils::ShowWarning_Lumo, SharedUtils::ShowError_Lumo,
        SharedUtils::ShowMessage_AL,   SharedUtils::ShowWarning_AL,   SharedUtils::ShowError_AL};
    SharedUtils::EnableLogs = false;
    for (auto f : all) f("hidden");
    EXPECT_TRUE(log().Entries().empty());

    SharedUtils::EnableLogs = true;
    SharedUtils::ShowWarning_Lumo("careful");
    SharedUtils::ShowError_AL("broken");
    ASSERT_EQ(log().Entries().size(), 2u);
    EXPECT_EQ(log().Entries()[0].message, "Lumora: careful");
    // Warnings and errors are also written at Info level; the text carries only the channel's
    // prefix, not the severity.
    EXPECT_EQ(log().Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log().Entries()[1].message, "Coinwright: broken");
    EXPECT_EQ(log().Entries()[1].level, engine::LogLevel::Info);
}

struct Item {
    std::string Name;
    int32_t Count = 0;
    // The reader calls this with its own visitor; the strings are the JSON keys, so they must
    // match the input exactly.
    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Count", Count);
    }
};

TEST(JsonHelperTest, ReadsTheWrappedArray) {
    auto items = JsonHelper::FromJson<Item>(R"({"Data":[{"Name":"a","Count":2},{"Name":"b"}]})");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].Count, 2);
    EXPECT_EQ((*items)[1].Name, "b");

    // An empty array is a valid result with no items, unlike a missing Data key, which gives no
    // result and an error naming the key.
    auto empty = JsonHelper::FromJson<Item>(R"({"Data":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    std::string error;
    EXPECT_FALSE(JsonHelper::FromJson<Item>(R"({"Other":[]})", &error));
    EXPECT_NE(error.find("Data"), std::string::npos);
    for (const char* bad :
         {"not json", "[1,2]", R"({"Data":{"x":1}})", R"({"Data":[{"Count":"x"}]})"}) {
        // Cleared each time, so a message left by the previous input cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(JsonHelper::FromJson<Item>(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ProjectMetaTest, AWorkingDirectoryThatIsGoneGivesNoMeta) {
    // Has to be read before the directory is removed, because asking for the current path fails
    // once it no longer exists.
    const auto previous = std::filesystem::current_path();
    testing_support::TempDir gone;
    ASSERT_EQ(::chdir(gone.path().c_str()), 0);
    std::filesystem::remove(gone.path());
    std::optional<Quillmark::Shared::ProjectMeta> meta;
    // The variable is declared outside because the macro runs its statement in a block of its own.
    // These checks do not end the test on failure, so the old directory is still restored.
    EXPECT_NO_THROW(meta = SharedUtils::GetMeta());
    EXPECT_FALSE(meta);
    std::filesystem::current_path(previous);
}

}  // namespace
