#include "platform/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
