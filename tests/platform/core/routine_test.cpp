#include <gmock/gmock.h>

#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public testing_support::EngineTest {
  protected:
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

Routine WaitGame(float s, bool* done) {
    co_await WaitForSeconds{s};
    *done = true;
}

Routine WaitReal(float s, bool* done) {
    co_await WaitForSecondsRealtime{s};
    *done = true;
}

TEST_F(RoutineTest, GameTimeStretchesWithTimeScaleRealTimeDoesNot) {
    bool game = false, real = false;
    Time::SetTimeScale(0.01f);
    host->StartCoroutine(WaitGame(1.f, &game));
    host->StartCoroutine(WaitReal(1.f, &real));
    StepSeconds(1.0);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    StepSeconds(98.0);
    EXPECT_FALSE(game);
    StepSeconds(1.05);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitEndsOnTheExactFrame) {
    // Waits are float seconds; a float's rounding (2/60 is stored a little long) must not cost
    // an extra frame.
    for (const int frames : {1, 2, 3, 30, 45}) {
        bool done = false;
        host->StartCoroutine(WaitGame(static_cast<float>(frames / 60.0), &done));
        Step(frames - 1);
        EXPECT_FALSE(done) << frames;
        Step(1);
        EXPECT_TRUE(done) << frames;
    }
}

Routine Steps(std::vector<int>* trace, bool* flag) {
    trace->push_back(Time::frameCount());
    co_await NextFrame{};
    trace->push_back(Time::frameCount());
    co_await WaitUntil{[flag] { return *flag; }};
    trace->push_back(Time::frameCount());
}

TEST_F(RoutineTest, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    std::vector<int> trace;
    bool flag = false;
    Step(2);
    host->StartCoroutine(Steps(&trace, &flag));
    EXPECT_THAT(trace, testing::ElementsAre(2));
    Step(1);
    EXPECT_THAT(trace, testing::ElementsAre(2, 3));
    Step(3);
    EXPECT_EQ(trace.size(), 2u);
    flag = true;
    Step(1);
    EXPECT_THAT(trace, testing::ElementsAre(2, 3, 7));
}

Routine Child(std::vector<std::string>* trace) {
    trace->push_back("child start");
    co_await WaitForSeconds{0.1f};
    trace->push_back("child end");
}

Routine Parent(std::vector<std::string>* trace) {
    co_await Child(trace);
    trace->push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItsEnd) {
    std::vector<std::string> trace;
    auto h = host->StartCoroutine(Parent(&trace));
    EXPECT_THAT(trace, testing::ElementsAre("child start"));
    StepSeconds(0.2);
    EXPECT_THAT(trace, testing::ElementsAre("child start", "child end", "parent after child"));
    EXPECT_TRUE(h.IsDone());
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    int ticks = 0;
    auto h = host->StartCoroutine(Forever(&ticks));
    Step(3);
    EXPECT_EQ(ticks, 4);
    host->gameObject()->SetActive(false);
    EXPECT_TRUE(h.IsDone());
    host->gameObject()->SetActive(true);  // reactivating does not bring it back
    Step(3);
    EXPECT_EQ(ticks, 4);

    int other = 0;
    host->StartCoroutine(Forever(&other));
    Destroy(host->gameObject());
    Step(3);
    EXPECT_EQ(other, 1);
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsRoutinesRunning) {
    int ticks = 0;
    host->StartCoroutine(Forever(&ticks));
    host->SetEnabled(false);
    Step(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    int ticks = 0;
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(Forever(&ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log().Contains("inactive"));
}

Routine StopsItsOwnObject(Host* h, int* after) {
    co_await NextFrame{};
    h->gameObject()->SetActive(false);
    ++*after;  // the rest of this step still runs; the routine ends at its next wait
    co_await NextFrame{};
    ++*after;
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    int after = 0;
    host->StartCoroutine(StopsItsOwnObject(host, &after));
    Step(3);
    EXPECT_EQ(after, 1);
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    int ticks = 0;
    host->StartCoroutine(Throws());
    host->StartCoroutine(Forever(&ticks));
    Step(2);
    EXPECT_TRUE(log().Contains("boom"));
    EXPECT_EQ(ticks, 3);
}

struct Pollable {
    bool* done;
    bool IsDone() const { return *done; }
};

Routine AwaitPollable(Pollable p, bool* resumed) {
    co_await p;
    *resumed = true;
}

TEST_F(RoutineTest, AnythingWithIsDoneCanBeAwaited) {
    bool done = false, resumed = false;
    host->StartCoroutine(AwaitPollable(Pollable{&done}, &resumed));
    Step(2);
    EXPECT_FALSE(resumed);
    done = true;
    Step(1);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, InvokeFiresOnceAfterGameTimeAndCanBeCancelled) {
    int fired = 0, cancelled = 0;
    host->Invoke([&] { ++fired; }, 0.5f, "a");
    host->Invoke([&] { ++cancelled; }, 0.5f, "b");
    EXPECT_TRUE(host->IsInvoking("b"));
    host->CancelInvoke("b");
    Time::SetTimeScale(0.5f);
    StepSeconds(0.9);
    EXPECT_EQ(fired, 0);
    StepSeconds(0.2);
    EXPECT_EQ(fired, 1);
    StepSeconds(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
