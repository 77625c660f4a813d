#include "platform/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using engine::Event;
using testing::ElementsAre;

TEST(EventTest, InvokesASnapshotTakenWhenTheCallBegins) {
    Event<> e;
    std::vector<std::string> trace;
    int a = 0, b = 0, c = 0;
    e.Add(
        [&] {
            trace.push_back("a");
            e.Remove(&a);
            e.Remove(&b);  // b was in the snapshot: still called this time
            e.Add([&] { trace.push_back("c"); }, &c);
        },
        &a);
    e.Add([&] { trace.push_back("b"); }, &b);
    e();
    EXPECT_THAT(trace, ElementsAre("a", "b"));
    trace.clear();
    e();
    EXPECT_THAT(trace, ElementsAre("c"));
}

TEST(EventTest, RemoveTakesTheLatestRegistrationOfAKeyAndPassesArguments) {
    Event<int> e;
    std::vector<int> seen;
    int key = 0;
    e.Add([&](int v) { seen.push_back(v); }, &key);
    e.Add([&](int v) { seen.push_back(v * 10); }, &key);
    EXPECT_TRUE(e.Remove(&key));
    e(3);
    EXPECT_THAT(seen, ElementsAre(3));
    EXPECT_TRUE(e.Remove(&key));
    EXPECT_FALSE(e.Remove(&key));
    EXPECT_TRUE(e.Empty());
    e(4);  // nothing registered: nothing happens
    EXPECT_THAT(seen, ElementsAre(3));
}

// A component's handler captures its `this`: once the component is destroyed, even before its
// memory goes at the end of the frame, the handler is never called and no longer counts.
TEST(EventOwnerTest, HandlersGoWithTheirOwner) {
    engine::Engine eng;
    auto* keeper = engine::GameObject::Create("keeper")->AddComponent<engine::Behaviour>();
    auto* leaver = engine::GameObject::Create("leaver")->AddComponent<engine::Behaviour>();
    Event<> e;
    std::vector<std::string> trace;
    e.Add([&] { trace.push_back("keeper"); }, keeper);
    e.Add([&] { trace.push_back("leaver"); }, leaver);
    // Destroyed by an earlier handler of the same invocation: skipped although in the snapshot.
    e.Add([&] { engine::Destroy(leaver->gameObject()); });
    e();
    EXPECT_THAT(trace, ElementsAre("keeper", "leaver"));
    trace.clear();
    e();
    EXPECT_THAT(trace, ElementsAre("keeper"));
    EXPECT_EQ(e.Size(), 2u);
    engine::Destroy(keeper);
    EXPECT_EQ(e.Size(), 1u);
}

TEST(EventOwnerTest, SubscribeOnceRunsForOneInvocationOnly) {
    engine::Engine eng;
    auto* owner = engine::GameObject::Create("o")->AddComponent<engine::Behaviour>();
    Event<int> e;
    std::vector<int> seen;
    engine::SubscribeOnce(e, owner, [&](int v) { seen.push_back(v); });
    engine::SubscribeOnce(e, owner, [&](int v) { seen.push_back(v * 10); });
    e(1);
    e(2);
    EXPECT_THAT(seen, ElementsAre(1, 10));
    EXPECT_TRUE(e.Empty());
    engine::SubscribeOnce(e, owner, [&](int v) { seen.push_back(v); });
    engine::Destroy(owner->gameObject());
    e(3);
    EXPECT_THAT(seen, ElementsAre(1, 10));
}
