/*
 * Follows the GameManager singleton through its life: the first access creates it with the
 * persistent fade and Coinwright objects, InitializeGame() loads the save record and raises
 * OnGameInitialized, and win, loss and score calls are passed on to the gameplay controller in the
 * scene. ResetRun() in the last test replaces the engine, after which the manager must be built
 * anew. Handlers that have to go away again are registered under the address of a key, and that
 * address is what removes them.
 */
#include "kit/gameplay/lumo_gameplay.h"
#include "kit/save/save_system.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::GamePlay::Lumo_GamePlay;
using Quillmark::Lumora::Generic::SaveData;

namespace {

class GameManagerTest : public testing_support::KitTest {
  protected:
    static int CountNamed(const std::string& name) {
        int n = 0;
        // Destroyed objects may still be in the list, so they are left out of the count.
        for (auto& o : engine::Engine::Current().Objects())
            if (o->name() == name && !o->IsDestroyed()) ++n;
        return n;
    }
};

TEST_F(GameManagerTest, FirstAccessCreatesThePersistentObjectsOnce) {
    engine::Engine::RegisterScene("Empty", [] {});
    auto& gm = GameManager::Instance();
    EXPECT_EQ(&GameManager::Instance(), &gm);
    EXPECT_EQ(CountNamed("FadeSystem"), 1);
    EXPECT_EQ(CountNamed("Coinwright"), 1);
    engine().LoadScene("Empty");
    Step();
    EXPECT_EQ(CountNamed("FadeSystem"), 1) << "survives scene loads";
    EXPECT_EQ(CountNamed("Coinwright"), 1) << "survives scene loads";
    EXPECT_EQ(gm.CurrentPlayer, 0);
    EXPECT_TRUE(gm.FirstLaunch);
    EXPECT_EQ(gm.CurrentLevel, 1);
}

TEST_F(GameManagerTest, HandshakeReadsTheSaveOnceAndRunsEachHandlerOnce) {
    auto& gm = GameManager::Instance();
    int a = 0, b = 0;
    // Only the addresses of the keys matter; their values are not used.
    int keyA = 0, keyB = 0;
    gm.OnGameInitialized.Add(
        [&] {
            // Without this removal the second InitializeGame() would run the handler again and a
            // would end at 2.
            gm.OnGameInitialized.Remove(&keyA);
            ++a;
        },
        &keyA);
    gm.InitializeGame();
    auto* first = SaveData::Instance.get().get();
    ASSERT_NE(first, nullptr);
    gm.OnGameInitialized.Add(
        [&] {
            gm.OnGameInitialized.Remove(&keyB);
            ++b;
        },
        &keyB);
    gm.InitializeGame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(SaveData::Instance.get().get(), first);  // read once
    EXPECT_EQ(log().Count("created at"), 0);  // logs are off until the settings are published
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(GameManagerTest, HandlerAddedDuringAnInvocationWaitsForTheNextCall) {
    auto& gm = GameManager::Instance();
    int late = 0, lateKey = 0, key = 0;
    gm.OnGameInitialized.Add(
        [&] {
            gm.OnGameInitialized.Remove(&key);
            gm.OnGameInitialized.Add(
                [&] {
                    gm.OnGameInitialized.Remove(&lateKey);
                    ++late;
                },
                &lateKey);
        },
        &key);
    // The first call runs the outer handler, which swaps itself for the inner one; late stays 0
    // until the second call runs that.
    gm.InitializeGame();
    EXPECT_EQ(late, 0);
    gm.InitializeGame();
    EXPECT_EQ(late, 1);
}

// Overrides the forwarded calls with counters, so the base class's own win, loss and score work
// does not run in their place.
class RecordingGamePlay : public Lumo_GamePlay {
  public:
    int wins = 0, losses = 0, scoreUpdates = 0;
    void GameWin() override { ++wins; }
    void GameLoose() override { ++losses; }
    void UpdateScore() override { ++scoreUpdates; }
};

TEST_F(GameManagerTest, ForwardsToTheGameplayControllerOfTheScene) {
    auto& gm = GameManager::Instance();
    gm.GameWin();  // no controller yet: a warning, nothing else
    EXPECT_TRUE(log().Contains("no gameplay controller"));
    int counted = 0;
    // Added without a key, since nothing here removes it.
    gm.OnStartCounterCompleted.Add([&] { ++counted; });
    auto* gc = engine::GameObject::Create("GamePlay")->AddComponent<RecordingGamePlay>();
    gm.UpdateScore(5);
    gm.UpdateScore(5);
    EXPECT_EQ(gm.Score, 10);
    EXPECT_EQ(gc->scoreUpdates, 2);
    gm.GameWin();
    gm.GameLoose();
    gm.StartCounterComplete();
    EXPECT_EQ(gc->wins, 1);
    EXPECT_EQ(gc->losses, 1);
    EXPECT_EQ(counted, 1);
    // A destroyed controller is not called.
    engine::Destroy(gc->gameObject());
    gm.GameWin();
    // One warning from the call before the controller existed and one from the call after its
    // destruction.
    EXPECT_EQ(log().Count("no gameplay controller"), 2);
}

// The run's state belongs to its engine: a new engine is a new launch, with nothing of the old
// run's manager, save record, settings or shared data.
TEST_F(GameManagerTest, ANewRunStartsFromTheInitialValues) {
    GameManager::Instance().CurrentPlayer = 2;
    GameManager::Instance().FirstLaunch = false;
    GameManager::Instance().InitializeGame();
    Quillmark::Lumora::Settings::LumoSettings::Instance().ProjectID = 4242;
    Quillmark::Shared::SharedUtils::EnableLogs = true;
    ResetRun();
    // Asked before GameManager::Instance(), which would itself create a manager and make the
    // answer true.
    EXPECT_FALSE(GameManager::HasInstance());
    EXPECT_FALSE(SaveData::Instance);
    EXPECT_NE(Quillmark::Lumora::Settings::LumoSettings::Instance().ProjectID, 4242);
    EXPECT_FALSE(Quillmark::Shared::SharedUtils::EnableLogs.get());
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
    EXPECT_TRUE(GameManager::Instance().FirstLaunch);
    EXPECT_EQ(CountNamed("FadeSystem"), 1);
    GameManager::Instance().StartCounterComplete();  // no subscriber: nothing happens
}

}  // namespace
