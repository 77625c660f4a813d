/*
 * Checks how the engine switches scenes, by direct, deferred and asynchronous loading. The fixture
 * registers two scenes as builder functions that create their objects when the scene is loaded.
 * The tests then step frames and look at which objects exist, what the active scene is called and
 * what the load reports.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
  public:
    // Static, so it outlasts the engine of one test; the fixture sets it back to zero.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public testing_support::EngineTest {
  protected:
    SceneTest() {
        Marker::destroyed = 0;
        Engine::RegisterScene("One", [] {
            GameObject::Create("one")->AddComponent<Marker>();
            GameObject::Create("child", GameObject::Create("one-root")->transform());
        });
        Engine::RegisterScene("Two", [] { GameObject::Create("two")->AddComponent<Marker>(); });
    }
};

TEST_F(SceneTest, LoadingReplacesTheSceneAtEndOfFrameAndKeepsSurvivors) {
    engine().LoadSceneNow("One");
    auto* survivor = GameObject::Create("survivor");
    GameObject::Create("survivor-child", survivor->transform());
    DontDestroyOnLoad(GameObject::Find("survivor-child"));  // marks its whole root
    std::vector<std::string> switches;
    // Added after scene One is active, so the list is expected to hold just the switch to Two.
    engine().activeSceneChanged().Add(
        [&](Scene from, Scene to) { switches.push_back(from.name + ">" + to.name); });

    engine().LoadScene("Two");
    EXPECT_NE(GameObject::Find("one"), nullptr);  // not before the frame ends
    Step();
    EXPECT_EQ(GameObject::Find("one"), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_NE(GameObject::Find("two"), nullptr);
    EXPECT_NE(GameObject::Find("survivor"), nullptr);
    EXPECT_NE(GameObject::Find("survivor-child"), nullptr);
    // The markers are on "one" and "two", so one destruction means that the old scene went and the
    // new one stayed.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(engine().GetActiveScene().name, "Two");
    EXPECT_THAT(switches, testing::ElementsAre("One>Two"));
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCanHoldActivation) {
    engine().LoadSceneNow("One");
    auto op = engine().LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    // Has to be cleared before the first step, otherwise the load could activate the scene on its
    // own.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        Step();
        progress.push_back(op->progress);
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.f);
    // With activation held back, progress stops at 0.9; the rest comes with the switch itself.
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine().GetActiveScene().name, "One");
    bool completed = false;
    op->completed.Add([&] { completed = true; });
    op->allowSceneActivation = true;
    // A single frame after the release is enough to switch scenes, set isDone and call the
    // completed handlers.
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(engine().GetActiveScene().name, "Two");
}

TEST_F(SceneTest, UnknownSceneIsReportedAndNothingChanges) {
    engine().LoadSceneNow("One");
    engine().LoadScene("Nowhere");
    EXPECT_EQ(engine().LoadSceneAsync("Nowhere"), nullptr);
    Step();
    EXPECT_EQ(engine().GetActiveScene().name, "One");
    // One report from LoadScene and one from LoadSceneAsync.
    EXPECT_EQ(log().Count("Nowhere"), 2);
}

}  // namespace
