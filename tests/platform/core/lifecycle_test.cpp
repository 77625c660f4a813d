/*
 * Records the callbacks of a behaviour as strings and compares their order with the expected one.
 * Creation, activation and destruction call back immediately, while Start and the update callbacks
 * wait for Step(). Step(n, dt) runs n frames of dt seconds, and a fixed step falls due for each
 * 0.02 s of scaled time gathered, so the frame lengths decide whether FixedUpdate appears. Most
 * tests clear the list between phases to look at one phase alone.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Shared by all recorders and tests in this file; the fixture's constructor empties it, so no test
// sees entries of an earlier one.
std::vector<std::string> calls;

class Recorder : public Behaviour {
  public:
    // Read at each callback, so a change after AddComponent() marks only later entries, not Awake
    // and OnEnable.
    std::string id = "r";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public testing_support::EngineTest {
  protected:
    LifecycleTest() { calls.clear(); }
};

TEST_F(LifecycleTest, FullOrderFromCreationToDestruction) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    // Adding to an active object awakens and enables at once; Start waits for the frame.
    EXPECT_THAT(calls, ElementsAre("r.Awake", "r.OnEnable"));
    calls.clear();
    Step(1, 0.02);  // exactly one fixed step
    EXPECT_THAT(calls, ElementsAre("r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"));
    calls.clear();
    Destroy(r->gameObject());
    // Both arrive inside Destroy(), without waiting for the end of the frame.
    EXPECT_THAT(calls, ElementsAre("r.OnDisable", "r.OnDestroy"));
    calls.clear();
    Step(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    std::string seenInAwake;
    struct Configured : Behaviour {
        std::string value;
        std::string* seen = nullptr;
        // Writes through a pointer that is null until the builder sets it, so waking inside
        // AddComponent() would crash here.
        void Awake() override { *seen = value; }
    };
    {
        // Awake runs when this scope closes, which is why the check stands after the inner block.
        Engine::BuildScope scope;
        auto* c = GameObject::Create("a")->AddComponent<Configured>();
        c->seen = &seenInAwake;
        c->value = "set by the builder";
    }
    EXPECT_EQ(seenInAwake, "set by the builder");
}

TEST_F(LifecycleTest, InactiveObjectAwakensWhenFirstActivated) {
    auto* o = GameObject::Create("a");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    // Frames pass without any callback: a component added to an inactive object is not even
    // awakened.
    Step(2);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_THAT(calls, ElementsAre("r.Awake", "r.OnEnable"));
    calls.clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_THAT(calls, ElementsAre("r.OnDisable", "r.OnEnable"));  // Awake only once
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndStartRunsOnce) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // Half a fixed step per frame. The 0.02 s mark falls in the next frame, while the recorder is
    // disabled, and the third frame ends at 0.03 s, so no FixedUpdate shows up below.
    Step(1, 0.01);
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(r->isActiveAndEnabled());
    Step(1, 0.01);
    EXPECT_THAT(calls, ElementsAre("r.OnDisable"));
    calls.clear();
    parent->SetActive(true);
    Step(1, 0.01);
    EXPECT_THAT(calls, ElementsAre("r.OnEnable", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenEnabled) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Two frames of 0.005 s gather only 0.01 s, too little for a fixed step. The first passes
    // while disabled and must not use up Start.
    Step(1, 0.005);
    calls.clear();
    r->SetEnabled(true);
    Step(1, 0.005);
    EXPECT_THAT(calls, ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->id = "x";
    Step(1, 0.1);  // five fixed steps of 0.02
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "x.FixedUpdate"), 5);
    calls.clear();
    // At scale 0 no game time gathers, so fixed steps stop, yet Update still runs once per frame.
    Time::SetTimeScale(0.f);
    Step(10, 0.1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "x.FixedUpdate"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "x.Update"), 10);
}

TEST_F(LifecycleTest, FindingSkipsInactiveAndDestroyed) {
    auto* a = GameObject::Create("target");
    auto* ra = a->AddComponent<Recorder>();
    auto* b = GameObject::Create("target");
    auto* rb = b->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
    // Passing true includes inactive objects, and the one created first is found again.
    EXPECT_EQ(FindObjectOfType<Recorder>(true), ra);
    EXPECT_EQ(GameObject::Find("target"), b);
    // No Step() follows: a destroyed object must vanish from lookups at once. The other target is
    // still inactive, so both searches end empty.
    Destroy(b);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("target"), nullptr);
}

}  // namespace
