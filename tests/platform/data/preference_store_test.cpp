/*
 * Tests the preference store, a static set of keys and values kept in Preferences.json inside the
 * current data directory. The fixture points that directory at a temporary one and calls Reload,
 * so values held in memory do not pass from one test to the next. The tests work from both ends:
 * they change values through the store and inspect the file, or prepare the file and look at what
 * the store makes of it. Within a test, Reload plays the part of a restart, since what is read
 * afterwards must come from the file.
 */
#include "platform/data/preference_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/data_directory.h"
#include "platform/data/files.h"
#include "platform/data/json_mapper.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using data::DataDirectory;
using data::PreferenceStore;
using testing_support::TempDir;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DataDirectory::Set(dir_.path()));
        PreferenceStore::Reload();
    }
    // Runs while dir_ still exists, because the fixture's members are destroyed after TearDown.
    void TearDown() override { PreferenceStore::Reload(); }

    fs::path File() const { return dir_ / "Preferences.json"; }
    void Put(const fs::path& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    // Reads the file itself, past anything the store holds in memory. A missing file and invalid
    // JSON both give JSON null, which equals none of the objects the tests expect.
    data::Json OnDisk() {
        std::string error;
        const auto text = data::ReadFile(File(), &error);
        if (!text) return nullptr;
        return data::Parse(*text, &error).value_or(nullptr);
    }

    TempDir dir_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReloadFromTheFile) {
    EXPECT_FALSE(PreferenceStore::HasKey("Music"));
    EXPECT_EQ(PreferenceStore::GetInt("Music", 5), 5);

    // Zero and the empty string are stored values, not absence: after the reload they must win
    // over the defaults 5 and "x".
    EXPECT_TRUE(PreferenceStore::SetInt("Music", 0));
    EXPECT_TRUE(PreferenceStore::SetInt("Lowest", INT_MIN));
    EXPECT_TRUE(PreferenceStore::SetString("Region", "EEA"));
    EXPECT_TRUE(PreferenceStore::SetString("Empty", ""));
    // Checked before Reload and without a separate save call, so each setter must have written the
    // file itself.
    EXPECT_EQ(
        OnDisk(),
        data::Json::parse(R"({"Music": 0, "Lowest": -2147483648, "Region": "EEA", "Empty": ""})"));

    PreferenceStore::Reload();
    EXPECT_TRUE(PreferenceStore::HasKey("Music"));
    EXPECT_EQ(PreferenceStore::GetInt("Music", 5), 0);
    EXPECT_EQ(PreferenceStore::GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(PreferenceStore::GetString("Region", "x"), "EEA");
    EXPECT_EQ(PreferenceStore::GetString("Empty", "x"), "");
    EXPECT_EQ(PreferenceStore::LastError(), "");
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFile) {
    PreferenceStore::SetInt("A", 1);
    PreferenceStore::SetInt("B", 2);
    EXPECT_TRUE(PreferenceStore::DeleteKey("A"));
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("A"));
    EXPECT_EQ(PreferenceStore::GetInt("B"), 2);

    EXPECT_TRUE(PreferenceStore::DeleteAll());
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("B"));
    // The file stays and holds an empty object; a deleted file would give null here.
    EXPECT_EQ(OnDisk(), data::Json::object());
}

TEST_F(PreferenceStoreTest, ReadsAFileWrittenByAnEarlierRunAndKeepsWhatItDoesNotKnow) {
    // Written after the Reload in SetUp with no further Reload, so the store has to load the file
    // on first access. Big exceeds INT_MAX, 2147483647.
    Put(File(), R"({"Coins": 7, "Name": "Ada", "Big": 10000000000, "Odd": [1, {"x": 2}]})");

    // The wrong type, or an int that does not fit, reads as the default.
    EXPECT_EQ(PreferenceStore::GetInt("Coins"), 7);
    EXPECT_EQ(PreferenceStore::GetString("Coins", "d"), "d");
    EXPECT_EQ(PreferenceStore::GetInt("Name", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("Big", -1), -1);
    EXPECT_TRUE(PreferenceStore::HasKey("Odd"));

    // Changing one key rewrites the file, and entries the store has no getter for, such as Odd,
    // must come through unchanged.
    PreferenceStore::SetInt("Coins", 8);
    EXPECT_EQ(OnDisk(),
              data::Json::parse(
                  R"({"Coins": 8, "Name": "Ada", "Big": 10000000000, "Odd": [1, {"x": 2}]})"));
}

TEST_F(PreferenceStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"not JSON", "{\"Music\": 1,"},
        {"not an object", "[1, 2]"},
        {"empty", ""},
        {"binary", std::string("\0\x01\xff", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy from the previous round, so the check below sees the one made in this
        // round.
        fs::remove(dir_ / "Preferences.json.corrupt");
        Put(File(), c.content);
        PreferenceStore::Reload();

        EXPECT_EQ(PreferenceStore::GetInt("Music", 3), 3);
        EXPECT_NE(PreferenceStore::LastError().find("Preferences.json"), std::string::npos)
            << PreferenceStore::LastError();
        std::string error;
        EXPECT_EQ(data::ReadFile(dir_ / "Preferences.json.corrupt", &error), c.content) << error;
        // The bad file was moved, not copied, which leaves the name free for the next write.
        EXPECT_FALSE(fs::exists(File()));

        EXPECT_TRUE(PreferenceStore::SetInt("Music", 4));
        EXPECT_EQ(OnDisk(), data::Json::parse(R"({"Music": 4})"));
    }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsKeptAsideToo) {
    fs::create_directory(File());  // opens, but cannot be read
    EXPECT_FALSE(PreferenceStore::HasKey("Music"));
    EXPECT_FALSE(PreferenceStore::LastError().empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "Preferences.json.corrupt"));
    EXPECT_TRUE(PreferenceStore::SetInt("Music", 1));
    EXPECT_EQ(OnDisk(), data::Json::parse(R"({"Music": 1})"));
}

TEST_F(PreferenceStoreTest, FollowsTheDataDirectoryWhenItChanges) {
    PreferenceStore::SetInt("Level", 1);
    TempDir other;
    ASSERT_TRUE(DataDirectory::Set(other.path()));
    // No Reload comes after Set: the store must notice the new directory by itself and drop the
    // values of the old one.
    EXPECT_FALSE(PreferenceStore::HasKey("Level"));
    PreferenceStore::SetInt("Level", 2);

    ASSERT_TRUE(DataDirectory::Set(dir_.path()));
    EXPECT_EQ(PreferenceStore::GetInt("Level"), 1);
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsTheValueAndIsRetriedWithTheNextChange) {
    const fs::path data = dir_ / "data";
    // Set needs a real directory, so it runs first and the plain file takes its place afterwards.
    ASSERT_TRUE(DataDirectory::Set(data));
    // A plain file where the directory should be makes every write fail.
    fs::remove(data);
    Put(data, "");

    EXPECT_FALSE(PreferenceStore::SetInt("Sound", 1));
    EXPECT_FALSE(PreferenceStore::LastError().empty());
    // The failed write is reported, but the value stays usable in memory.
    EXPECT_EQ(PreferenceStore::GetInt("Sound"), 1);

    fs::remove(data);
    fs::create_directory(data);
    // Cleared so that the empty error below speaks for the second write alone.
    PreferenceStore::ClearLastError();
    EXPECT_TRUE(PreferenceStore::SetInt("Sound", 1));  // unchanged, but not yet on disk
    EXPECT_EQ(PreferenceStore::LastError(), "");
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("Sound"), 1);
}

}  // namespace
