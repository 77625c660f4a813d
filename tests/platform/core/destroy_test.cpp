/*
 * Checks the two stages of destruction. Destroy() makes every Ref to the object compare empty at
 * once and stops its callbacks, while the memory stays until the frame ends, so code still running
 * in that frame can finish. Destroying an object takes its children and their components along;
 * destroying a component leaves its object alive.
 */
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class DestroyTest : public testing_support::EngineTest {};

TEST_F(DestroyTest, HandlesCompareEmptyAtOnceAndMemoryGoesAtEndOfFrame) {
    auto* o = GameObject::Create("a");
    auto* child = GameObject::Create("child", o->transform());
    auto* c = child->AddComponent<Counter>();
    Ref<GameObject> ro(o);
    Ref<Counter> rc(c);
    // A weak pointer watches the memory itself without keeping it alive, whereas a Ref already
    // reads empty once its target is marked destroyed.
    std::weak_ptr<Object> memory = c->weak_from_this();
    Step();
    EXPECT_EQ(c->updates, 1);
    Destroy(o);
    EXPECT_TRUE(ro == nullptr);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(memory.expired());  // still there until the frame ends
    Step();
    EXPECT_TRUE(memory.expired());
}

TEST_F(DestroyTest, DestroyedDuplicateGetsNoFurtherCallback) {
    auto* first = GameObject::Create("a")->AddComponent<Counter>();
    struct Killer : Behaviour {
        Counter* victim = nullptr;
        void Update() override { Destroy(victim); }
    };
    // The killer runs first; its victim must not be updated in the same frame.
    auto* killer = GameObject::Create("k")->AddComponent<Killer>();
    auto* second = GameObject::Create("b")->AddComponent<Counter>();
    killer->victim = second;
    // The raw pointer dangles after the frame, so the outcome is read through this handle and a
    // fresh lookup.
    Ref<Counter> r(second);
    Step();
    EXPECT_EQ(first->updates, 1);
    EXPECT_FALSE(r);
    EXPECT_EQ(GameObject::Find("b")->GetComponent<Counter>(), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyWaitsInGameTime) {
    auto* o = GameObject::Create("a");
    Ref<GameObject> r(o);
    Destroy(o, 1.f);
    // Slowed after the call, so the delay must be counted as game time passes: 1.5 s of real time
    // gives 0.75 s, and 0.6 s more makes 1.05 s.
    Time::SetTimeScale(0.5f);
    StepSeconds(1.5);
    EXPECT_TRUE(r);
    StepSeconds(0.6);
    EXPECT_FALSE(r);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
    auto* o = GameObject::Create("a");
    auto* c = o->AddComponent<Counter>();
    Destroy(c);
    Step();
    EXPECT_EQ(o->GetComponent<Counter>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(o));
    EXPECT_EQ(o->components().size(), 1u);  // the transform
}

}  // namespace
