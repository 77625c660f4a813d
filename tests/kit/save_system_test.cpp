/*
 * Checks how player progress is written, digested, loaded, repaired and deleted, using real files
 * in the fixture's data directory. Most tests follow one path: launch, change the record in
 * SaveData::Instance, save, damage the file or its surroundings, launch again, then look at the
 * record, the file and the log. The outcomes differ by damage: a digest mismatch or unusable
 * content starts progress over, a file that cannot be read is left alone and blocks saving for
 * that run, and a bad volume or out-of-range field is repaired by itself. The log keeps growing
 * across launches within a test, so several checks compare message counts.
 */
#include "kit/save/save_system.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <regex>

#include "platform/data/json_mapper.h"
#include "support/kit_fixture.h"

using namespace Quillmark::Lumora::Generic;
using testing_support::ReadText;
using testing_support::WriteText;
namespace fs = std::filesystem;

namespace {

// SaveTamperTest compares whole messages with this text, so it must match the logged line to the
// character, including the space before the exclamation mark.
constexpr const char* kTamper = "Save file modification detected, Resetting your progress !";

class SaveSystemTest : public testing_support::KitTest {
  protected:
    // Many checks read the log, so logging is switched on before a test body runs.
    SaveSystemTest() { Quillmark::Shared::SharedUtils::EnableLogs = true; }

    // A fresh launch: a new default record, then the load.
    void Launch() {
        // The new record replaces the one in memory, so values seen after the load come from the
        // file or from the defaults, not from what the test set earlier.
        SaveData::Instance = std::make_shared<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    // Replaces only the first occurrence and leaves the stored digest as it is, unless the digest
    // is what gets edited. The ASSERT leaves just this helper, so a text that is not found is
    // reported as a failure while the calling test runs on with an unchanged file.
    void EditFile(const std::string& from, const std::string& to) {
        std::string text = ReadText(SavePath());
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        WriteText(SavePath(), text);
    }
};

TEST_F(SaveSystemTest, FirstLaunchWritesTheDefaultsWithADigest) {
    Launch();
    const data::Json j = SaveFile();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The vectors compare in order, so this pins the sequence of the keys in the file as well as
    // their names, with the digest last.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "MusicVolume", "SFXVolume", "RemoveAds", "Level", "SubLevel", "Coins",
                        "HurdelIncrementTriiger", "numberOfHurdels", "EnemyTeamSize",
                        "PlayerTeamSize", "AllPlayersPurchased", "PlayersData", "OrvoAdsCounter",
                        "OrvoAdsConditionalCounter", "hashOfSaveData"}));
    EXPECT_EQ(j["Level"], 1);
    EXPECT_EQ(j["SubLevel"], 1);
    EXPECT_EQ(j["Coins"], 0);
    EXPECT_EQ(j["HurdelIncrementTriiger"], 3);
    EXPECT_EQ(j["numberOfHurdels"], 0);
    EXPECT_EQ(j["EnemyTeamSize"], 1);
    EXPECT_EQ(j["PlayerTeamSize"], 6);
    EXPECT_EQ(j["MusicVolume"], 1.0);
    EXPECT_TRUE(j["PlayersData"].is_array() && j["PlayersData"].empty());
    // regex_match must cover the whole string: exactly 64 digits, lower case only.
    EXPECT_TRUE(
        std::regex_match(j["hashOfSaveData"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(
        log().Contains("Lumora: Game save file successfully created at: " + SavePath().string()));
}

TEST_F(SaveSystemTest, DigestCoversEverythingButTheVolumes) {
    Launch();
    auto& s = *SaveData::Instance;
    // The digest is the hash of the record with default volumes and no digest.
    const std::string digest = s.hashOfSaveData;
    // Changing both volumes must leave the digest equal, while one more player at the end of the
    // list must change it.
    s.MusicVolume = 0.3f;
    s.SFXVolume = 0.6f;
    EXPECT_EQ(Lumo_SaveSystem::HashGenerator(Lumo_SaveSystem::SaveObjectJSON()), digest);
    s.PlayersData->push_back(PlayerData(true));
    EXPECT_NE(Lumo_SaveSystem::HashGenerator(Lumo_SaveSystem::SaveObjectJSON()), digest);
    // The digest input shares the player list rather than copying it.
    EXPECT_EQ(s.SaveObjectCreator().PlayersData, s.PlayersData);
    // The longer text is found at the same position as the bare key, so the key's value is the
    // empty string in the digest input. A digest that covered its own value could not be
    // reproduced at load.
    EXPECT_EQ(Lumo_SaveSystem::SaveObjectJSON().find("hashOfSaveData\": \"\""),
              Lumo_SaveSystem::SaveObjectJSON().find("hashOfSaveData"));
}

TEST_F(SaveSystemTest, SavedProgressComesBackIncludingVolumes) {
    Launch();
    auto& s = *SaveData::Instance;
    s.Coins = 40;
    s.Level = 3;
    s.MusicVolume = 0.7f;
    s.PlayersData->assign({PlayerData(true), PlayerData(false)});
    Lumo_SaveSystem::SaveProgress();
    const std::string first = ReadText(SavePath());
    // 0.7f widened to a double would print as 0.699999988079071, so the text shows that the float
    // itself is formatted.
    EXPECT_NE(first.find("\"MusicVolume\": 0.7,"), std::string::npos);  // shortest float form
    Lumo_SaveSystem::SaveProgress();
    EXPECT_EQ(ReadText(SavePath()), first);  // saving twice writes the same digest

    Launch();
    EXPECT_FALSE(log().Contains(kTamper));
    // Launch has replaced the record that s refers to, so the loaded one needs a new reference; s
    // must not be used from here on.
    const auto& t = *SaveData::Instance;
    EXPECT_EQ(t.Coins, 40);
    EXPECT_EQ(t.Level, 3);
    EXPECT_FLOAT_EQ(t.MusicVolume, 0.7f);
    ASSERT_EQ(t.PlayersData->size(), 2u);
    EXPECT_TRUE((*t.PlayersData)[0].isUnlocked);
    EXPECT_TRUE(log().Contains("Game save file successfully loaded from: " + SavePath().string()));
}

TEST_F(SaveSystemTest, EditedVolumeIsAccepted) {
    Launch();
    // The digest in the file is not recomputed here. The edit passes because volumes are outside
    // the digest.
    EditFile("\"SFXVolume\": 1.0", "\"SFXVolume\": 0.25");
    Launch();
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, 0.25f);
}

// One edit of the saved text: from is replaced by to. A from of "DIGEST" is a marker for the
// digest of the current record, which is not known when the cases are listed; an empty to then
// stands for the same digest in upper case.
struct Tamper {
    const char* name;
    const char* from;
    const char* to;
};

class SaveTamperTest : public SaveSystemTest, public testing::WithParamInterface<Tamper> {};

TEST_P(SaveTamperTest, AnyOtherEditResetsTheProgress) {
    Launch();
    // These values give the edits something to find, 20 coins and one unlocked player, and differ
    // from the defaults so that a reset shows.
    SaveData::Instance->Coins = 20;
    SaveData::Instance->PlayersData->assign({PlayerData(true)});
    Lumo_SaveSystem::SaveProgress();
    const auto* edited = &*SaveData::Instance;
    // The conversion to std::string makes this a comparison of text; two const char pointers would
    // compare by address.
    if (std::string(GetParam().from) == "DIGEST") {
        const std::string digest = SaveData::Instance->hashOfSaveData;
        std::string upper = digest;
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // "0000" has a first character and is used as it is, while "" starts with the terminator
        // and selects the upper-case form. That form differs only in letter case, so the case
        // shows that the digest comparison is case-sensitive.
        EditFile(digest, GetParam().to[0] ? GetParam().to : upper);
    } else {
        EditFile(GetParam().from, GetParam().to);
    }
    Launch();
    const auto& entries = log().Entries();
    auto warn =
        std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.message == kTamper; });
    // Stops the test before warn is dereferenced when the warning is absent.
    ASSERT_NE(warn, entries.end()) << GetParam().name;
    EXPECT_EQ(warn->level, engine::LogLevel::Warning);
    // The "loaded from" line still follows the warning.
    EXPECT_TRUE(std::any_of(warn, entries.end(), [](auto& e) {
        return e.message.find("successfully loaded from") != std::string::npos;
    }));
    EXPECT_NE(&*SaveData::Instance, edited);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_TRUE(SaveData::Instance->PlayersData->empty());
    // The file now holds the defaults with a matching digest.
    SaveSystemTest::Launch();
    EXPECT_EQ(SaveData::Instance->Coins, 0);
}

// The player list case spells out line breaks and indentation, so it depends on the layout in
// which the save is written. The last case renames the digest's key, which leaves the file valid
// JSON but without a stored digest.
INSTANTIATE_TEST_SUITE_P(
    Edits, SaveTamperTest,
    testing::Values(Tamper{"coins", "\"Coins\": 20", "\"Coins\": 21"},
                    Tamper{"unlock", "\"isUnlocked\": true", "\"isUnlocked\": false"},
                    Tamper{
                        "player list length", "{\n            \"isUnlocked\": true\n        }",
                        "{\n            \"isUnlocked\": true\n        }, {\"isUnlocked\": true}"},
                    Tamper{"upper-case digest", "DIGEST", ""},
                    Tamper{"changed digest", "DIGEST", "0000"},
                    Tamper{"digest removed", ",\n    \"hashOfSaveData\"", ",\n    \"removed\""}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "upper-case
        // digest" becomes "upper_case_digest".
        for (auto& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(SaveSystemTest, MissingKeyKeepsItsDefaultAndTheDigestDecides) {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->OrvoAdsCounter = 0;
    Lumo_SaveSystem::SaveProgress();
    // The whole line goes, with its comma and line break, so the rest is still valid JSON. That
    // works because other keys follow this one.
    EditFile("    \"OrvoAdsCounter\": 0,\n", "");
    Launch();
    // The default equals the saved value, so the digest still matches.
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_EQ(SaveData::Instance->OrvoAdsCounter, 0);
}

struct Broken {
    const char* name;
    const char* content;
};

// Runs with files that hold no usable record. Their content is a C string, so a case cannot
// contain a zero byte.
class BrokenSaveTest : public SaveSystemTest, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenSaveTest, UnusableFileIsKeptAsideAndProgressStartsOver) {
    WriteText(SavePath(), GetParam().content);
    Launch();
    EXPECT_TRUE(log().Contains(kTamper));
    // The rejected content must survive unchanged under the new name, so nothing of the player's
    // file is lost by starting over.
    EXPECT_EQ(ReadText(dataDir() / "SavedGame.json.corrupt"), GetParam().content);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    // The replacement is a good save file.
    Launch();
    // The count covers both launches: one warning from the broken file and none from its
    // replacement.
    EXPECT_EQ(log().Count(kTamper), 1);
    // A second broken file does not overwrite the first one kept aside.
    WriteText(SavePath(), GetParam().content);
    Launch();
    // The first name is taken by now, so the second broken file gets a numbered suffix.
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "SavedGame.json.corrupt-1"));
}

// The first three cases are not complete JSON. The other four parse but have the wrong shape: a
// list at the top, text or 2.5 where an integer belongs, and an object where the player list
// belongs.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSaveTest,
    testing::Values(Broken{"garbage", "\x01\x02garbage\xff"}, Broken{"empty", ""},
                    Broken{"truncated", "{\"MusicVolume\": 1.0, \"Lev"},
                    Broken{"array", "[1, 2, 3]"}, Broken{"wrong_type", "{\"Coins\": \"many\"}"},
                    Broken{"float_for_int", "{\"Level\": 2.5}"},
                    Broken{"players_not_a_list", "{\"PlayersData\": {\"isUnlocked\": true}}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, DeleteProgressRemovesTheFileAndIsHarmlessWithout) {
    Launch();
    Lumo_SaveSystem::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // No file is left at this point, so this call covers deleting nothing.
    Lumo_SaveSystem::DeleteProgress();
    Launch();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveSystemTest, SaveIntoAMissingDirectoryFailsWithALogLine) {
    Launch();
    std::filesystem::remove_all(dataDir().path());
    std::filesystem::create_directories(dataDir().path());
    // The data directory exists again by now; what stops the write is the directory under the save
    // file's own name, since a regular file can be neither opened for writing nor renamed over it.
    std::filesystem::create_directory(SavePath());  // a directory where the file should be
    Lumo_SaveSystem::SaveProgress();
    EXPECT_TRUE(log().Contains("The save file could not be written"));
}

TEST_F(SaveSystemTest, FirstWriteThatFailsIsNotReportedAsCreated) {
    // The data directory is a plain file, so the save file cannot be made in it.
    fs::remove_all(dataDir().path());
    WriteText(dataDir().path(), "not a directory");
    Launch();
    // The success line must depend on the result of the write. The record in memory still has its
    // defaults, so the game can be played without a file.
    EXPECT_FALSE(log().Contains("successfully created"));
    EXPECT_TRUE(log().Contains("The save file could not be created: "));
    EXPECT_EQ(SaveData::Instance->Level, 1);
}

// What is at each name in the data directory: its type, and its content or link target.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // A sorted map makes two snapshots comparable, because directory_iterator gives its entries in
    // no fixed order.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // symlink_status looks at the entry itself. Following a link that points to itself would
        // fail instead of giving a type.
        const auto type = e.symlink_status().type();
        std::string what = std::to_string(static_cast<int>(type)) + ":";
        if (type == fs::file_type::symlink) what += fs::read_symlink(e.path()).string();
        // Only regular files are read; opening a pipe that has no writer would block the test.
        if (type == fs::file_type::regular) what += ReadText(e.path());
        out[e.path().filename().string()] = what;
    }
    return out;
}

// Opening any file fails with EMFILE while it lives: the lowest free descriptor is the limit.
class NoFreeDescriptors {
  public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // open returns the lowest free descriptor, and the soft limit is one above the highest
        // number allowed. With 0 to 4 in use, open gives 5, and a limit of 5 leaves no number for
        // a new file while those already open keep working.
        const int lowest = ::open("/dev/null", O_RDONLY);
        ::close(lowest);
        rlimit tight = saved_;
        tight.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &tight);
    }
    // Raising the soft limit back needs no privilege, because the hard limit was not changed.
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

  private:
    rlimit saved_{};
};

// One way to make the save file unreadable without damaging its content as such.
struct Unreadable {
    const char* name;
    // Turns the good save file into one that cannot be read, and back.
    std::function<void(const fs::path& save)> spoil;
    // Empty when the fault is not in the file and so ends by itself, as with the descriptor limit.
    std::function<void(const fs::path& save, const std::string& good)> heal;
    bool noDescriptors = false;
    // Set when the fault rests on file permissions, which root is not held to.
    bool needsNonRoot = false;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name;
// without it the raw bytes of the struct would be printed.
void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

// The fault has passed: the good file is back in its place.
void PutBack(const fs::path& save, const std::string& good) {
    // The name may hold a self-referring link, a directory or a pipe, none of which can be written
    // through as a file. remove deletes the link itself, not its target.
    fs::remove(save);
    WriteText(save, good);
}

class UnreadableSaveTest : public SaveSystemTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableSaveTest, IsLeftUntouchedAndNotOverwrittenThisRun) {
    const Unreadable& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
#ifdef RICOCHET_SANITIZE
    // The sanitizers' type checks read the process's maps the first time they meet a type, and
    // with no descriptor left they report a false fault; the normal build runs this case.
    if (c.noDescriptors) GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
    Launch();
    SaveData::Instance->Coins = 40;
    SaveData::Instance->Level = 3;
    Lumo_SaveSystem::SaveProgress();
    const std::string good = ReadText(SavePath());
    c.spoil(SavePath());
    // Taken after the fault is in place, so the later comparison includes the fault itself.
    const auto before = Snapshot(dataDir().path());
    {
        // The limit must cover the launch alone. It ends with this block, because Snapshot and the
        // saves below need to open files again.
        std::optional<NoFreeDescriptors> limit;
        if (c.noDescriptors) limit.emplace();
        Launch();
    }
    EXPECT_TRUE(log().Contains("The save file could not be read; it is left untouched"));
    EXPECT_FALSE(log().Contains("holds no usable progress"));
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_FALSE(log().Contains("successfully loaded"));
    EXPECT_EQ(SaveData::Instance->Coins, 0);  // played from the defaults meanwhile
    // Saving in the same run is skipped, even once the fault has passed.
    SaveData::Instance->Coins = 5;
    Lumo_SaveSystem::SaveProgress();
    EXPECT_TRUE(log().Contains("Progress not saved: the save file could not be read at start"));
    // Equal snapshots show more than an untouched save file: no copy set aside and no temporary
    // file has appeared either.
    EXPECT_EQ(Snapshot(dataDir().path()), before);

    // An empty std::function converts to false and calling it would throw, so the descriptor case
    // skips this step.
    if (c.heal) c.heal(SavePath(), good);
    Launch();
    EXPECT_EQ(SaveData::Instance->Coins, 40);
    EXPECT_EQ(SaveData::Instance->Level, 3);
    Lumo_SaveSystem::SaveProgress();  // a readable file lifts the stop
    // The one message is from the blocked save above; the save just made has added none.
    EXPECT_EQ(log().Count("Progress not saved"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadableSaveTest,
    testing::Values(
        Unreadable{"link_loop",
                   [](const fs::path& save) {
                       fs::remove(save);
                       // The target is a bare file name, resolved in the link's own directory, so
                       // the link leads to itself and opening it fails with ELOOP.
                       fs::create_symlink(save.filename(), save);
                   },
                   PutBack},
        Unreadable{"directory",
                   [](const fs::path& save) {
                       fs::remove(save);
                       fs::create_directory(save);
                   },
                   PutBack},
        Unreadable{"pipe",
                   [](const fs::path& save) {
                       // An ordinary open of a pipe for reading waits for a writer. There is none
                       // here, so a load that opened it that way would hang.
                       fs::remove(save);
                       ::mkfifo(save.c_str(), 0600);
                   },
                   PutBack},
        Unreadable{"too_many_open_files", [](const fs::path&) {}, nullptr, true},
        Unreadable{"no_permission", [](const fs::path& save) { ::chmod(save.c_str(), 0); },
                   [](const fs::path& save, const std::string&) { ::chmod(save.c_str(), 0644); },
                   false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, ResetRemovesEvenALinkLoop) {
    fs::create_symlink("SavedGame.json", SavePath());
    Lumo_SaveSystem::DeleteProgress();
    // is_symlink examines the link itself, so a link left behind would be noticed even though its
    // target cannot be resolved.
    EXPECT_FALSE(fs::is_symlink(SavePath()));
    Launch();
    EXPECT_TRUE(log().Contains("successfully created"));
}

struct BadVolume {
    const char* name;
    const char* value;
};

void PrintTo(const BadVolume& c, std::ostream* os) {
    *os << c.name;
}

class BadVolumeTest : public SaveSystemTest, public testing::WithParamInterface<BadVolume> {};

TEST_P(BadVolumeTest, CostsOnlyThatVolume) {
    Launch();
    SaveData::Instance->Coins = 40;
    SaveData::Instance->MusicVolume = 0.5f;
    SaveData::Instance->SFXVolume = 0.25f;
    Lumo_SaveSystem::SaveProgress();
    // 0.5 is exact in binary, so its text in the file is predictable. The digest stays valid
    // because it leaves the volumes out.
    EditFile("\"MusicVolume\": 0.5", std::string("\"MusicVolume\": ") + GetParam().value);
    Launch();
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_TRUE(log().Contains("The saved MusicVolume"));
    EXPECT_EQ(SaveData::Instance->Coins, 40);
    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 1.f);
    // The other volume keeps its saved value, so the default replaces only the damaged one.
    EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, 0.25f);
    // The repaired record is written back: the next launch finds nothing to repair.
    const int warned = log().Count("The saved MusicVolume");
    Launch();
    EXPECT_EQ(log().Count("The saved MusicVolume"), warned);
    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 1.f);
    EXPECT_EQ(SaveData::Instance->Coins, 40);
}

// NaN and -Infinity are not JSON values and 1e400 exceeds the range of a double, yet the rest of
// the record must still load. 7.5 and -0.5 are ordinary numbers outside the accepted range.
INSTANTIATE_TEST_SUITE_P(Values, BadVolumeTest,
                         testing::Values(BadVolume{"text", "\"loud\""}, BadVolume{"null", "null"},
                                         BadVolume{"nan", "NaN"},
                                         BadVolume{"infinity", "-Infinity"},
                                         BadVolume{"overflow", "1e400"},
                                         BadVolume{"above_one", "7.5"},
                                         BadVolume{"negative", "-0.5"}, BadVolume{"list", "[0.5]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, NonFiniteVolumesAreNeverWritten) {
    Launch();
    SaveData::Instance->Coins = 40;
    SaveData::Instance->MusicVolume = std::nanf("");
    SaveData::Instance->SFXVolume = -INFINITY;
    Lumo_SaveSystem::SaveProgress();
    // JSON has no form for NaN or infinity, so the save puts the default volume in their place,
    // and the next launch has nothing to repair.
    EXPECT_EQ(SaveFile()["MusicVolume"], 1.0);
    EXPECT_EQ(SaveFile()["SFXVolume"], 1.0);
    Launch();
    EXPECT_EQ(SaveData::Instance->Coins, 40);
    EXPECT_FALSE(log().Contains("MusicVolume"));
}

// One integer field, chosen by member pointer, with the value written to the file and the value
// expected after loading it.
struct OutOfRange {
    const char* name;
    int32_t SaveData::*field;
    int32_t saved;
    int32_t loaded;
};

void PrintTo(const OutOfRange& c, std::ostream* os) {
    *os << c.name;
}

class OutOfRangeTest : public SaveSystemTest, public testing::WithParamInterface<OutOfRange> {};

// A record the game wrote itself, digest and all, may still hold what the game cannot take.
TEST_P(OutOfRangeTest, LoadsInsideTheRangeTheGameTakes) {
    const OutOfRange& c = GetParam();
    Launch();
    SaveData::Instance->Coins = 40;
    (*SaveData::Instance).*c.field = c.saved;
    Lumo_SaveSystem::SaveProgress();
    Launch();
    // The digest was computed over the out-of-range value, so it matches; the range check is
    // separate from tamper detection and costs only this field.
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_EQ(SaveData::Instance->Coins, 40);
    EXPECT_EQ((*SaveData::Instance).*c.field, c.loaded);
    // Written back in range, with a digest the next launch accepts.
    const int warned = log().Count("is out of range");
    Launch();
    EXPECT_EQ(log().Count("is out of range"), warned);
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_EQ((*SaveData::Instance).*c.field, c.loaded);
}

// Values are clamped to the nearest limit: Level has a minimum of 1, SubLevel and numberOfHurdels
// of 0, EnemyTeamSize runs from 0 to 12 and PlayerTeamSize from 0 to 6. So 9 team members load as
// 6, and -2 enemies as 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, OutOfRangeTest,
    testing::Values(OutOfRange{"level_zero", &SaveData::Level, 0, 1},
                    OutOfRange{"level_negative", &SaveData::Level, INT_MIN, 1},
                    OutOfRange{"sublevel_negative", &SaveData::SubLevel, -1, 0},
                    OutOfRange{"sublevel_zero_is_fine", &SaveData::SubLevel, 0, 0},
                    OutOfRange{"hurdles_negative", &SaveData::numberOfHurdels, -3, 0},
                    OutOfRange{"enemies_many", &SaveData::EnemyTeamSize, INT_MAX, 12},
                    OutOfRange{"enemies_negative", &SaveData::EnemyTeamSize, -2, 0},
                    OutOfRange{"team_many", &SaveData::PlayerTeamSize, 9, 6},
                    OutOfRange{"team_negative", &SaveData::PlayerTeamSize, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The amount is 64 bits wide and the balance 32. INT_MAX - 5 plus 20 would pass the limit by 15
// and must stop at INT_MAX; plain narrowing would turn INT64_MAX into -1 and INT64_MIN into 0.
TEST(SaveDataTest, CoinsSaturateInsteadOfWrapping) {
    const struct {
        int32_t coins;
        int64_t add;
        int32_t expected;
    } cases[] = {
        {10, 20, 30},
        {10, -3, 7},
        {INT_MAX - 5, 20, INT_MAX},
        {INT_MIN + 5, -20, INT_MIN},
        {0, INT64_MAX, INT_MAX},
        {0, INT64_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SaveData s;
        s.Coins = c.coins;
        s.AddCoins(c.add);
        EXPECT_EQ(s.Coins, c.expected) << c.coins << " + " << c.add;
    }
}

// The pid of a process that has ended.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, so the
    // child cannot repeat test output.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // waitpid has collected the child by now. Until then it would remain as a zombie, and its pid
    // would still count as existing.
    return child;
}

TEST_F(SaveSystemTest, StartRemovesTemporaryFilesOfKilledWrites) {
    const std::string dead = std::to_string(DeadPid());
    const std::vector<std::string> stale = {".SavedGame.json.tmp-" + dead + "-3-0",
                                            ".Preferences.json.tmp-" + dead + "-0-1"};
    // The content breaks off in the middle of an object, as a write that was killed would leave
    // it.
    for (const auto& name : stale) WriteText(dataDir() / name, "{\"Coins\": 1");
    // This name lacks the leading dot of the two stale ones. A clean-up that looked only for
    // ".tmp-" would delete it as well.
    WriteText(dataDir() / "SavedGame.json.tmp-1-2-3", "not ours");
    Launch();
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dataDir() / name)) << name;
    EXPECT_TRUE(fs::exists(dataDir() / "SavedGame.json.tmp-1-2-3"));
    EXPECT_TRUE(log().Contains("Removed 2 temporary files"));
}

}  // namespace
