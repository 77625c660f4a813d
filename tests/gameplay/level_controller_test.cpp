/*
 * Checks how a level is built from the save data and what its end writes back. Tests of the build
 * fill in SaveData before Load(), which reads it once; tests of the ending change the save or the
 * live counts on the level afterwards and call the ending directly. The two kinds of count are
 * separate: the level's PlayerTeamSize falls during play, and the saved one sets the next team.
 * The last tests follow the power-up through its timing, pickup and effect on the hurdles.
 */
#include <limits>
#include <ostream>
#include <set>

#include "arena_fixture.h"
#include "gameplay/power_up_controller.h"

using namespace engine;

namespace {

TEST_F(ArenaTest, BuildsTheLevelFromTheSaveData) {
    SaveData::Instance->numberOfHurdels = 3;
    SaveData::Instance->EnemyTeamSize = 5;
    SaveData::Instance->PlayerTeamSize = 4;
    SaveData::Instance->Coins = 37;
    Load();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ActiveChildren("Hurdles"), 3);
    EXPECT_EQ(Children("PlayerTeam").size(), 4u);
    auto enemies = Children("EnemyTeam");
    ASSERT_EQ(enemies.size(), 5u);
    // A set drops repeated positions, so five entries for five enemies mean that no two share a
    // place.
    std::set<std::pair<float, float>> spots;
    for (auto* e : enemies)
        spots.insert({e->transform()->localPosition().x, e->transform()->localPosition().z});
    EXPECT_EQ(spots.size(), 5u);                      // distinct places
    // A place is taken off the list when an enemy gets it, so 14 less 5 leaves 9.
    EXPECT_EQ(level->EnemyTeamPos.size(), 14u - 5u);  // each used once
    EXPECT_EQ(level->coinTxt->text, "37");
    EXPECT_TRUE(GameObject::Find("TutorialPanel"));  // level 1 keeps the tutorial
    ASSERT_NE(ai, nullptr);
    EXPECT_NEAR(ai->transform()->eulerAngles().y, 180.f, 0.1f);
}

TEST_F(ArenaTest, TutorialHiddenFromLevelTwo) {
    SaveData::Instance->Level = 2;
    Load();
    EXPECT_EQ(GameObject::Find("TutorialPanel"), nullptr);
}

// Each count is cut to its own limit: 25 hurdles to 10, 20 enemies to 12 and 9 team members to 6.
// The log must say so.
TEST_F(ArenaTest, MoreThanTheSlotsIsCappedAtTheSlots) {
    SaveData::Instance->numberOfHurdels = 25;
    SaveData::Instance->EnemyTeamSize = 20;
    SaveData::Instance->PlayerTeamSize = 9;
    Load();
    EXPECT_EQ(ActiveChildren("Hurdles"), 10);
    EXPECT_EQ(level->EnemyTeamSize, 12);  // the largest enemy team, though there are 14 places
    EXPECT_EQ(level->PlayerTeamSize, 6);
    EXPECT_EQ(Children("EnemyTeam").size(), 12u);
    EXPECT_TRUE(log().Contains("capped"));
}

// The first three counts go into the save, the last three are what the level must hold. The name
// becomes part of the test's name, so it may contain only letters, digits and underscores.
struct SavedCounts {
    const char* name;
    int hurdles, enemies, team;
    int expectHurdles, expectEnemies, expectTeam;
};

// GoogleTest finds this by its name and namespace, and would otherwise print the struct as raw
// bytes.
void PrintTo(const SavedCounts& c, std::ostream* os) {
    *os << c.name;
}

class SavedCountsTest : public ArenaTest, public testing::WithParamInterface<SavedCounts> {};

// Counts the digest accepts but the arena cannot hold: the level is built with what it can take.
TEST_P(SavedCountsTest, AreBoundedBeforeTheLevelIsBuilt) {
    const SavedCounts& c = GetParam();
    SaveData::Instance->numberOfHurdels = c.hurdles;
    SaveData::Instance->EnemyTeamSize = c.enemies;
    SaveData::Instance->PlayerTeamSize = c.team;
    Load();
    // The level's own counts and the objects in the scene are both checked, since a bounded number
    // alone would not show that the right number was built.
    EXPECT_EQ(level->numberOfHardels, c.expectHurdles);
    EXPECT_EQ(ActiveChildren("Hurdles"), c.expectHurdles);
    EXPECT_EQ(level->EnemyTeamSize, c.expectEnemies);
    EXPECT_EQ(Children("EnemyTeam").size(), static_cast<size_t>(c.expectEnemies));
    EXPECT_EQ(level->PlayerTeamSize, c.expectTeam);
    EXPECT_EQ(Children("PlayerTeam").size(), static_cast<size_t>(c.expectTeam));
}

// The first row has team counts just one over their limits, 13 to 12 and 7 to 6, beside a hurdle
// count far over. Negative counts become 0.
INSTANTIATE_TEST_SUITE_P(Saves, SavedCountsTest,
                         testing::Values(SavedCounts{"huge", 1000000, 13, 7, 10, 12, 6},
                                         SavedCounts{"negative", -5, -3, -2, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaTest, CoinsStopAtTheTopOfTheirRange) {
    Load();
    // A win is worth 20 coins, so starting 5 below the top would overflow a 32-bit sum. The total
    // must stop at the maximum instead.
    SaveData::Instance->Coins = std::numeric_limits<int32_t>::max() - 5;
    level->GameWin();
    EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int32_t>::max());
}

// Saved values before a win and after it. The trigger falls by one with each win; a win that finds
// it at 0 sets it back to 3 and adds a hurdle, as in the "fourth" row, where 4, 0, 0 becomes 5, 3,
// 1. Enemies grow by one up to 12.
struct WinCase {
    const char* name;
    int enemy, trigger, hurdles, survivors;
    int expectEnemy, expectTrigger, expectHurdles;
};

class DifficultyTest : public ArenaTest, public testing::WithParamInterface<WinCase> {};

TEST_P(DifficultyTest, AWinRaisesTheDifficultyOnce) {
    const WinCase& c = GetParam();
    Load();
    auto& s = *SaveData::Instance;
    // Set after Load(), so the level is built from the default save and just GameWin() sees these
    // numbers.
    s.EnemyTeamSize = c.enemy;
    s.HurdelIncrementTriiger = c.trigger;
    s.numberOfHurdels = c.hurdles;
    s.Coins = 5;
    level->PlayerTeamSize = c.survivors;
    level->GameWin();
    level->GameWin();  // a second call changes nothing
    EXPECT_EQ(s.EnemyTeamSize, c.expectEnemy);
    EXPECT_EQ(s.HurdelIncrementTriiger, c.expectTrigger);
    EXPECT_EQ(s.numberOfHurdels, c.expectHurdles);
    // The survivors of this level become the team of the next one.
    EXPECT_EQ(s.PlayerTeamSize, c.survivors);
    EXPECT_EQ(s.Coins, 25);
    // The file is read once pending saves are done, or it could still hold the old coins.
    Quillmark::Lumora::Generic::Lumo_SaveSystem::WaitForSaves();
    const std::string file = testing_support::ReadText(SavePath());
    EXPECT_NE(file.find("\"Coins\": 25"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Wins, DifficultyTest,
                         testing::Values(WinCase{"first", 1, 3, 0, 6, 2, 2, 0},
                                         WinCase{"at_twelve", 12, 2, 0, 5, 12, 1, 0},
                                         WinCase{"eleven", 11, 1, 1, 6, 12, 0, 1},
                                         WinCase{"fourth", 4, 0, 0, 4, 5, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaTest, ALossRestoresTheTeamOnlyAndOnlyOnce) {
    Load();
    auto& s = *SaveData::Instance;
    s.PlayerTeamSize = 3;
    s.EnemyTeamSize = 7;
    s.numberOfHurdels = 2;
    // One member left is not a loss yet; the level is lost when the live count reaches 0.
    level->PlayerTeamSize = 1;
    level->checkGameStatus();
    EXPECT_FALSE(level->gameIsLoose);
    level->PlayerTeamSize = 0;
    level->checkGameStatus();
    EXPECT_TRUE(level->gameIsLoose);
    EXPECT_EQ(s.PlayerTeamSize, 6);
    EXPECT_EQ(s.EnemyTeamSize, 7);
    EXPECT_EQ(s.numberOfHurdels, 2);
    // A changed value shows whether the second call does anything: had it restored the team again,
    // this would be 6 and not 2.
    s.PlayerTeamSize = 2;
    level->GameLoose();
    EXPECT_EQ(s.PlayerTeamSize, 2);
}

TEST_F(ArenaTest, PowerUpComesOnceAndMakesHurdlesPassableForOneShot) {
    SaveData::Instance->numberOfHurdels = 2;
    Load();
    StepSeconds(59);
    EXPECT_EQ(GameObject::Find("PowerUp"), nullptr);  // not before a minute
    // With the 59 seconds already stepped, this allows for an arrival up to 151 seconds into the
    // level.
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("PowerUp") != nullptr; }, 92));
    auto* pickup = GameObject::Find("PowerUp");
    EXPECT_EQ(FindObjectsOfType<PowerUpController>().size(), 1u);
    // A team member touching it changes nothing; the character running into it does.
    GameObject* member = Children("PlayerTeam").front();
    member->transform()->SetPosition(pickup->transform()->position());
    Step(3);
    ASSERT_NE(GameObject::Find("PowerUp"), nullptr);
    for (auto* h : Children("Hurdles")) EXPECT_EQ(h->layer(), GameLayers::Default);
    // The character is moved by its parent object, which carries the player controller along with
    // it.
    player->transform()->parent()->SetPosition(pickup->transform()->position());
    Step(3);
    EXPECT_EQ(GameObject::Find("PowerUp"), nullptr);
    for (auto* h : Children("Hurdles")) {
        EXPECT_EQ(h->layer(), GameLayers::PassableHurdle);
        EXPECT_TRUE(h->GetComponent<CapsuleCollider>()->isTrigger);
    }
    player->Shoot();  // the player's next shot lasts until its bullet returns
    Step();
    for (auto* h : Children("Hurdles")) EXPECT_EQ(h->layer(), GameLayers::PassableHurdle);
    // The bullet's return ends the effect, not the shot itself. The hurdles are checked with no
    // step in between, so they must be solid again as soon as this call returns.
    PlayerBullet()->BackToPool();
    for (auto* h : Children("Hurdles")) {
        EXPECT_EQ(h->layer(), GameLayers::Default);
        EXPECT_FALSE(h->GetComponent<CapsuleCollider>()->isTrigger);
    }
}

TEST_F(ArenaTest, UncollectedPowerUpExpiresAfterTwentySeconds) {
    Load();
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("PowerUp") != nullptr; }, 151));
    // Find() gives null for an inactive object, so the reference is taken while the power-up is
    // still showing.
    Ref<GameObject> ref(GameObject::Find("PowerUp"));
    // The two waits lie on either side of the limit: still there at 19.5 seconds, gone by 20.5.
    StepSeconds(19.5);
    EXPECT_TRUE(ref->activeSelf());
    StepSeconds(1);
    EXPECT_FALSE(ref->activeSelf());
    for (auto* h : Children("Hurdles")) EXPECT_EQ(h->layer(), GameLayers::Default);
}

}  // namespace
