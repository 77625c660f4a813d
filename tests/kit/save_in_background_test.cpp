// Saves that leave the disk's flush to the engine's writer: they land in the order made, together
// with the saves that wait, are read back and deleted as those are, fail with the same log line,
// and are not lost when the engine ends.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/save/save_system.h"
#include "support/kit_fixture.h"

using namespace Quillmark::Lumora::Generic;
using testing_support::ReadText;
namespace fs = std::filesystem;

namespace {

constexpr const char* kWriteFailed = "The save file could not be written: ";

class SaveInBackgroundTest : public testing_support::KitTest {
  protected:
    SaveInBackgroundTest() { Quillmark::Shared::SharedUtils::EnableLogs = true; }
    void Launch() {
        SaveData::Instance = std::make_shared<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    static void SaveCoinsInBackground(int32_t coins) {
        SaveData::Instance->Coins = coins;
        Lumo_SaveSystem::SaveProgressInBackground();
    }
    // The log's lines that say a save failed, as they say it.
    std::vector<std::string> Failures() const {
        std::vector<std::string> lines;
        for (const auto& e : log().Entries())
            if (e.message.rfind(kWriteFailed, 0) == 0)
                lines.push_back(engine::LogLevelName(e.level) + std::string(": ") + e.message);
        return lines;
    }
};

TEST_F(SaveInBackgroundTest, SavesLandInTheOrderMadeAndALoadReadsTheLast) {
    Launch();
    SaveCoinsInBackground(1);
    SaveCoinsInBackground(2);
    SaveData::Instance->Coins = 3;
    ASSERT_TRUE(Lumo_SaveSystem::SaveProgress());
    EXPECT_NE(ReadText(SavePath()).find("\"Coins\": 3,"), std::string::npos)
        << "a save that waits is on disk when it returns, after the earlier ones";
    SaveCoinsInBackground(4);
    Launch();
    EXPECT_EQ(SaveData::Instance->Coins, 4);
    EXPECT_FALSE(log().Contains("Resetting your progress"));
}

TEST_F(SaveInBackgroundTest, ADeleteIsNotUndoneByASaveMadeBeforeIt) {
    Launch();
    for (int32_t coins = 1; coins <= 20; ++coins) SaveCoinsInBackground(coins);
    Lumo_SaveSystem::DeleteProgress();
    Lumo_SaveSystem::WaitForSaves();
    EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SaveInBackgroundTest, TheEngineEndWritesWhatIsStillOnItsWay) {
    Launch();
    for (int32_t coins = 1; coins <= 20; ++coins) SaveCoinsInBackground(coins);
    ResetRun();
    EXPECT_NE(ReadText(SavePath()).find("\"Coins\": 20,"), std::string::npos);
}

TEST_F(SaveInBackgroundTest, AFailureIsLoggedOnALaterFrameAsASaveThatWaitsLogsIt) {
    Launch();
    fs::remove(SavePath());
    fs::create_directory(SavePath());  // a directory where the file should be
    EXPECT_FALSE(Lumo_SaveSystem::SaveProgress());
    ASSERT_EQ(Failures().size(), 1u);

    Lumo_SaveSystem::SaveProgressInBackground();
    EXPECT_EQ(Failures().size(), 1u) << "not inside the call";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Failures().size() < 2 && std::chrono::steady_clock::now() < until) Step();
    const std::vector<std::string> failures = Failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1], failures[0]);
}

TEST_F(SaveInBackgroundTest, AFileUnreadableAtStartIsNotOverwrittenEither) {
    Launch();
    fs::remove(SavePath());
    fs::create_symlink(SavePath().filename(), SavePath());  // a link to itself
    Launch();
    SaveCoinsInBackground(7);
    Lumo_SaveSystem::WaitForSaves();
    EXPECT_TRUE(log().Contains("Progress not saved: the save file could not be read at start"));
    EXPECT_TRUE(fs::is_symlink(SavePath()));
}

}  // namespace
