#include "kit/save/save_system.h"

#include <regex>

#include "platform/data/json_mapper.h"
#include "support/kit_fixture.h"

using namespace Quillmark::Lumora::Generic;
using testing_support::ReadText;
using testing_support::WriteText;

namespace {

constexpr const char* kTamper = "Save file modification detected, Resetting your progress !";

class SaveSystemTest : public testing_support::KitTest {
  protected:
    SaveSystemTest() { Quillmark::Shared::SharedUtils::EnableLogs = true; }

    // A fresh launch: a new default record, then the load.
    void Launch() {
        SaveData::Instance = std::make_shared<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    data::Json FileJson() const { return *data::Parse(ReadText(SavePath()), nullptr); }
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
    const data::Json j = FileJson();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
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
    s.MusicVolume = 0.3f;
    s.SFXVolume = 0.6f;
    EXPECT_EQ(Lumo_SaveSystem::HashGenerator(Lumo_SaveSystem::SaveObjectJSON()), digest);
    s.PlayersData->push_back(PlayerData(true));
    EXPECT_NE(Lumo_SaveSystem::HashGenerator(Lumo_SaveSystem::SaveObjectJSON()), digest);
    // The digest input shares the player list rather than copying it.
    EXPECT_EQ(s.SaveObjectCreator().PlayersData, s.PlayersData);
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
    EXPECT_NE(first.find("\"MusicVolume\": 0.7,"), std::string::npos);  // shortest float form
    Lumo_SaveSystem::SaveProgress();
    EXPECT_EQ(ReadText(SavePath()), first);  // saving twice writes the same digest

    Launch();
    EXPECT_FALSE(log().Contains(kTamper));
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
    EditFile("\"SFXVolume\": 1.0", "\"SFXVolume\": 0.25");
    Launch();
    EXPECT_FALSE(log().Contains(kTamper));
    EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, 0.25f);
}

struct Tamper {
    const char* name;
    const char* from;
    const char* to;
};

class SaveTamperTest : public SaveSystemTest, public testing::WithParamInterface<Tamper> {};

TEST_P(SaveTamperTest, AnyOtherEditResetsTheProgress) {
    Launch();
    SaveData::Instance->Coins = 20;
    SaveData::Instance->PlayersData->assign({PlayerData(true)});
    Lumo_SaveSystem::SaveProgress();
    const auto* edited = &*SaveData::Instance;
    if (std::string(GetParam().from) == "DIGEST") {
        const std::string digest = SaveData::Instance->hashOfSaveData;
        std::string upper = digest;
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EditFile(digest, GetParam().to[0] ? GetParam().to : upper);
    } else {
        EditFile(GetParam().from, GetParam().to);
    }
    Launch();
    const auto& entries = log().Entries();
    auto warn =
        std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.message == kTamper; });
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
        for (auto& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(SaveSystemTest, MissingKeyKeepsItsDefaultAndTheDigestDecides) {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->OrvoAdsCounter = 0;
    Lumo_SaveSystem::SaveProgress();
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

class BrokenSaveTest : public SaveSystemTest, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenSaveTest, UnusableFileIsKeptAsideAndProgressStartsOver) {
    WriteText(SavePath(), GetParam().content);
    Launch();
    EXPECT_TRUE(log().Contains(kTamper));
    EXPECT_EQ(ReadText(dataDir() / "SavedGame.json.corrupt"), GetParam().content);
    EXPECT_EQ(SaveData::Instance->Level, 1);
    // The replacement is a good save file.
    Launch();
    EXPECT_EQ(log().Count(kTamper), 1);
    // A second broken file does not overwrite the first one kept aside.
    WriteText(SavePath(), GetParam().content);
    Launch();
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "SavedGame.json.corrupt-1"));
}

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
    Lumo_SaveSystem::DeleteProgress();
    Launch();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveSystemTest, SaveIntoAMissingDirectoryFailsWithALogLine) {
    Launch();
    std::filesystem::remove_all(dataDir().path());
    std::filesystem::create_directories(dataDir().path());
    std::filesystem::create_directory(SavePath());  // a directory where the file should be
    Lumo_SaveSystem::SaveProgress();
    EXPECT_TRUE(log().Contains("The save file could not be written"));
}

}  // namespace
