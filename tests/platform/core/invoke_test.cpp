/*
 * Checks calls that a behaviour schedules by delay and name. Delays run in game time, and a call
 * fires in the frame where its delay is up, at 60 frames per second: 0.5 s means 30 frames. The
 * cases centre on what a callback may do to the schedule while it is being processed: query it,
 * cancel from it, add to it or throw.
 */
#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class InvokeTest : public testing_support::EngineTest {
  protected:
    // The base fixture is constructed before this member, so its setup is complete when the object
    // is created.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(InvokeTest, InvokeFiresOnceAfterGameTimeAndCanBeCancelled) {
    int fired = 0, cancelled = 0;
    host->Invoke([&] { ++fired; }, 0.5f, "a");
    host->Invoke([&] { ++cancelled; }, 0.5f, "b");
    EXPECT_TRUE(host->IsInvoking("b"));
    host->CancelInvoke("b");
    Time::SetTimeScale(0.5f);
    // At half speed 0.9 s is 0.45 s of game time, short of the 0.5 s delay; 0.2 s more brings it
    // to 0.55 s.
    StepSeconds(0.9);
    EXPECT_EQ(fired, 0);
    StepSeconds(0.2);
    EXPECT_EQ(fired, 1);
    StepSeconds(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

// Both calls fall due in the same frame; the first one runs while the second still waits.
TEST_F(InvokeTest, ACallbackSeesAndCancelsCallsDueInTheSameFrame) {
    struct Case {
        const char* name;
        std::function<void(Host*)> cancel;
    };
    const Case cases[] = {
        {"by name", [](Host* h) { h->CancelInvoke("later"); }},
        {"all", [](Host* h) { h->CancelInvoke(); }},
    };
    for (const Case& c : cases) {
        bool seen = false;
        int laterFired = 0;
        host->Invoke(
            [&] {
                // A call that is due but has not run yet still counts as pending, and cancelling
                // it now must keep it from running later in this frame.
                seen = host->IsInvoking("later");
                c.cancel(host);
            },
            0.1f, "first");
        host->Invoke([&] { ++laterFired; }, 0.1f, "later");
        StepSeconds(0.5);
        EXPECT_TRUE(seen) << c.name;
        EXPECT_EQ(laterFired, 0) << c.name;
        EXPECT_FALSE(host->IsInvoking("later")) << c.name;
    }
}

TEST_F(InvokeTest, ACallScheduledUnderItsOwnNameFromItsCallbackSurvives) {
    struct Case {
        const char* name;
        bool cancelFirst;
    };
    for (const Case c : {Case{"re-armed", false}, Case{"cancelled, then re-armed", true}}) {
        std::vector<int> frames;
        bool pendingInside = true;
        host->Invoke(
            [&] {
                frames.push_back(Time::frameCount());
                pendingInside = host->IsInvoking("tick");  // this call is no longer pending
                // The running call has already left the schedule, so this cancel finds nothing. It
                // must not affect the call added on the next line either.
                if (c.cancelFirst) host->CancelInvoke("tick");
                host->Invoke([&] { frames.push_back(Time::frameCount()); }, 0.5f, "tick");
            },
            0.5f, "tick");
        const long start = Time::frameCount();
        StepSeconds(2);
        EXPECT_FALSE(pendingInside) << c.name;
        // The second delay counts from the frame of the first callback: 30 frames, then 30 more.
        EXPECT_THAT(frames, testing::ElementsAre(start + 30, start + 60)) << c.name;
        EXPECT_FALSE(host->IsInvoking("tick")) << c.name;
    }
}

TEST_F(InvokeTest, ARepeatingCallRunsAtItsRateUntilItsCallbackCancelsIt) {
    std::vector<long> frames;
    bool pendingInside = false;
    const long start = Time::frameCount();
    host->InvokeRepeating(
        [&] {
            frames.push_back(Time::frameCount());
            // Unlike a single call, a repeating one stays pending while its callback runs, which
            // is what lets the callback cancel it by name.
            pendingInside = host->IsInvoking("r");
            if (frames.size() == 3) host->CancelInvoke("r");
        },
        0.5f, 0.25f, "r");
    StepSeconds(3);
    // First after 0.5 s (30 frames), then every 0.25 s (15 frames). The three seconds leave room
    // for more calls if the cancel failed.
    EXPECT_THAT(frames, testing::ElementsAre(start + 30, start + 45, start + 60));
    EXPECT_TRUE(pendingInside);
    EXPECT_FALSE(host->IsInvoking("r"));
}

TEST_F(InvokeTest, AnErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    int repeats = 0, other = 0;
    host->InvokeRepeating(
        [&] {
            ++repeats;
            // The exception must end neither the repetition nor the frame: the other call, due in
            // the same frame, still has to run.
            throw std::runtime_error("call boom");
        },
        0.f, 0.1f, "r");
    host->Invoke([&] { ++other; }, 0.f);
    StepSeconds(0.35);
    EXPECT_EQ(repeats, 4);  // 0, 0.1, 0.2 and 0.3 s
    EXPECT_EQ(other, 1);
    EXPECT_EQ(log().Count("call boom"), 4);
}

}  // namespace
