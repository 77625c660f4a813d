/*
 * Checks coroutines that a behaviour starts and the engine resumes frame by frame. A routine runs
 * at once up to its first wait, then continues when a step finds that wait over; awaiting another
 * routine or task suspends the outer one until the inner ends. The tests follow this through
 * timing, stopping, errors and results, mostly by counting ticks or recording a trace. Routines
 * write through pointers to locals of the test, so those locals must live as long as the routine
 * can run.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public testing_support::EngineTest {
  protected:
    // Initialised after the EngineTest base is constructed, so the object is created with the
    // engine already in place.
    Host* host = GameObject::Create("host")->AddComponent<Host>();

    // Counts error entries alone, so the same text logged at another level does not match.
    int ErrorsContaining(const std::string& text) const {
        int n = 0;
        for (const auto& e : log().Entries())
            n += e.level == LogLevel::Error && e.message.find(text) != std::string::npos;
        return n;
    }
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
    // At this scale one game second takes 100 real seconds.
    Time::SetTimeScale(0.01f);
    host->StartCoroutine(WaitGame(1.f, &game));
    host->StartCoroutine(WaitReal(1.f, &real));
    StepSeconds(1.0);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    // Now 99 real seconds have passed, which is 0.99 of a game second.
    StepSeconds(98.0);
    EXPECT_FALSE(game);
    // Ends at 100.05 real seconds, or 1.0005 game seconds, just past the wait.
    StepSeconds(1.05);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitEndsOnTheExactFrame) {
    // Waits are float seconds; a float's rounding (2/60 is stored a little long) must not cost
    // an extra frame.
    for (const int frames : {1, 2, 3, 30, 45}) {
        bool done = false;
        host->StartCoroutine(WaitGame(static_cast<float>(frames / 60.0), &done));
        // With one frame this steps zero times, which checks that starting the routine does not
        // already finish the wait.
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
    // The flag is read through a pointer at each check, so the test can change it while the
    // routine is suspended.
    co_await WaitUntil{[flag] { return *flag; }};
    trace->push_back(Time::frameCount());
}

TEST_F(RoutineTest, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    std::vector<int> trace;
    bool flag = false;
    Step(2);
    host->StartCoroutine(Steps(&trace, &flag));
    // The first entry is there before any further step: StartCoroutine itself runs the routine up
    // to its first wait.
    EXPECT_THAT(trace, testing::ElementsAre(2));
    Step(1);
    EXPECT_THAT(trace, testing::ElementsAre(2, 3));
    // Frames 4, 5 and 6 check the condition and find it false, so nothing is added. The flag is
    // then set and frame 7 resumes the routine.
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
    // The child starts inside this call, so "child start" is recorded while StartCoroutine is
    // still running.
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

// Ticks once when started and once per frame after that, so n steps leave n + 1 ticks. Many tests
// below use it to see whether routines still run.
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
    // One tick from the start and three from the steps.
    EXPECT_EQ(ticks, 4);
    host->gameObject()->SetActive(false);
    // No step lies between, so deactivation ends the routine at once and not on the next frame.
    EXPECT_TRUE(h.IsDone());
    host->gameObject()->SetActive(true);  // reactivating does not bring it back
    Step(3);
    EXPECT_EQ(ticks, 4);

    int other = 0;
    host->StartCoroutine(Forever(&other));
    Destroy(host->gameObject());
    Step(3);
    // The object was destroyed before any step, so the one tick is that of StartCoroutine.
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
    // Calling Forever builds the routine without running its body. A refused start therefore
    // leaves ticks at 0, and the handle it returns tests false.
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
    // Waits first, so that the error is raised while the engine steps routines and not inside
    // StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    int ticks = 0;
    host->StartCoroutine(Throws());
    host->StartCoroutine(Forever(&ticks));
    Step(2);
    EXPECT_TRUE(log().Contains("boom"));
    // The second routine keeps its full count, one at the start plus two frames, although the
    // first one failed in between.
    EXPECT_EQ(ticks, 3);
}

// Has nothing but IsDone, which is enough to be awaited. The routine holds its own copy, and the
// pointer lets the test finish the wait from outside.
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

// Notes, when a routine's frame is released, which frame it was and what a local of an outer
// frame holds at that moment; an outer frame released first shows up as a read of freed memory.
struct FrameProbe {
    std::vector<std::string>* released;
    std::string name;
    // Read in the destructor, so the int it points to must still exist when this probe is
    // released.
    const int* watched = nullptr;
    // Counter for inner frames to raise through a pointer; it lives in the frame that holds the
    // probe.
    int value = 0;
    ~FrameProbe() { released->push_back(name + (watched ? "=" + std::to_string(*watched) : "")); }
};

// Raises a counter that lives in the outermost frame and reads it once more on release. That is
// valid only while the outer frame exists, so this frame has to be released before it.
Routine Innermost(std::vector<std::string>* released, int* outerValue, int* ticks) {
    FrameProbe probe{released, "innermost", outerValue};
    for (;;) {
        ++*outerValue;
        ++*ticks;
        co_await NextFrame{};
    }
}

Routine Middle(std::vector<std::string>* released, int* outerValue, int* ticks) {
    FrameProbe probe{released, "middle"};
    co_await Innermost(released, outerValue, ticks);
    // Reached only if the awaited routine ends normally. If ending the chain resumed this frame
    // instead of releasing it, the new name would show up in the list.
    probe.name = "middle went on";
}

Routine Outer(std::vector<std::string>* released, int* ticks) {
    FrameProbe probe{released, "outer"};
    co_await Middle(released, &probe.value, ticks);
    probe.name = "outer went on";
}

TEST_F(RoutineTest, EndingARoutineEndsTheRoutinesItAwaitsInnermostFirst) {
    struct Ending {
        const char* name;
        std::function<void(Host*, const RoutineHandle&)> end;
    };
    const Ending endings[] = {
        {"StopCoroutine", [](Host* h, const RoutineHandle& r) { h->StopCoroutine(r); }},
        {"StopAllCoroutines", [](Host* h, const RoutineHandle&) { h->StopAllCoroutines(); }},
        {"deactivation", [](Host* h, const RoutineHandle&) { h->gameObject()->SetActive(false); }},
        {"destruction", [](Host* h, const RoutineHandle&) { Destroy(h->gameObject()); }},
    };
    for (const Ending& ending : endings) {
        // A new owner for each way of ending, since deactivation and destruction leave the
        // previous one unable to run routines.
        Host* owner = GameObject::Create("owner")->AddComponent<Host>();
        std::vector<std::string> released;
        int ticks = 0;
        RoutineHandle h = owner->StartCoroutine(Outer(&released, &ticks));
        Step(2);
        ending.end(owner, h);
        // Checked before the next step, so each of these ways, destruction included, has to end
        // the routine immediately.
        EXPECT_TRUE(h.IsDone()) << ending.name;
        // Further frames must neither tick nor release a frame a second time.
        Step(3);
        EXPECT_EQ(ticks, 3) << ending.name;
        // Start plus two steps makes three, and the innermost probe can still read that 3 from the
        // outer frame. The names are unchanged, so neither awaiting routine went on.
        EXPECT_THAT(released, testing::ElementsAre("innermost=3", "middle", "outer"))
            << ending.name;
    }
}

Routine DeactivatesItsObject(Host* h, int* outerValue) {
    co_await NextFrame{};
    h->gameObject()->SetActive(false);
    ++*outerValue;  // the rest of this step runs, so the frames it points into must still exist
    co_await NextFrame{};
    ++*outerValue;
}

Routine AwaitsADeactivator(Host* h, std::vector<std::string>* released) {
    FrameProbe probe{released, "outer"};
    // The probe watches its own counter, so the text on release shows how often the inner routine
    // raised it.
    probe.watched = &probe.value;
    co_await DeactivatesItsObject(h, &probe.value);
    probe.name = "outer went on";
}

TEST_F(RoutineTest, AnAwaitedRoutineThatDeactivatesItsObjectEndsTheChainAtItsNextWait) {
    std::vector<std::string> released;
    RoutineHandle h = host->StartCoroutine(AwaitsADeactivator(host, &released));
    Step(3);
    EXPECT_TRUE(h.IsDone());
    // The count is 1: the increment after the deactivation still ran, the one behind the next wait
    // did not.
    EXPECT_THAT(released, testing::ElementsAre("outer=1"));
}

// The first check happens inside the routine's own step; the one that throws, a frame later.
Routine ThrowsInItsCondition() {
    // The counter is kept in the lambda itself, which is why it is mutable: check 0 returns false
    // and check 1 throws.
    co_await WaitUntil{[checks = 0]() mutable -> bool {
        if (checks++ > 0) throw std::runtime_error("condition boom");
        return false;
    }};
}

Routine ThrowsAfterAFrame() {
    co_await NextFrame{};
    throw std::runtime_error("child boom");
}

Routine AwaitsAThrower(bool* wentOn) {
    co_await ThrowsAfterAFrame();
    *wentOn = true;
}

// Needs two frames to fail: the first starts the inner routine and makes the harmless check, the
// second makes the one that throws.
Routine AwaitsAThrowingCondition(bool* wentOn) {
    co_await NextFrame{};
    co_await ThrowsInItsCondition();
    *wentOn = true;
}

TEST_F(RoutineTest, AnErrorAnywhereInAChainIsLoggedAndEndsThatChain) {
    struct Case {
        const char* name;
        // A factory, because a started routine is used up and each one needs the flag of its own
        // loop pass.
        std::function<Routine(bool*)> make;
        const char* message;
    };
    const Case cases[] = {
        {"wait condition", [](bool*) { return ThrowsInItsCondition(); }, "condition boom"},
        {"awaited routine", [](bool* w) { return AwaitsAThrower(w); }, "child boom"},
        {"condition of an awaited routine", [](bool* w) { return AwaitsAThrowingCondition(w); },
         "condition boom"},
    };
    for (const Case& c : cases) {
        // The log keeps its entries between cases and two of them share a message, so the test
        // looks at the increase, which has to be exactly one.
        const int before = ErrorsContaining(c.message);
        bool wentOn = false;
        int ticks = 0;
        RoutineHandle h = host->StartCoroutine(c.make(&wentOn));
        host->StartCoroutine(Forever(&ticks));
        Step(3);
        EXPECT_TRUE(h.IsDone()) << c.name;
        EXPECT_FALSE(wentOn) << c.name;
        EXPECT_EQ(ErrorsContaining(c.message), before + 1) << c.name;
        // An unrelated routine on the same host loses no frame: one tick at the start and three
        // from the steps.
        EXPECT_EQ(ticks, 4) << c.name;
        // The endless routine points at ticks, which ends with this loop pass, so it has to be
        // stopped first.
        host->StopAllCoroutines();
    }
}

Task<int> Doubled(int x) {
    co_await NextFrame{};
    co_return 2 * x;
}

// Has no wait, so awaiting it costs no frame.
Task<int> PlusOneAtOnce(int x) {
    co_return x + 1;
}

// Takes the string by value so that it lives in the task's own frame across the wait. The result
// can be moved but not copied, which checks that tasks hand results on by moving.
Task<std::unique_ptr<std::string>> Boxed(std::string s) {
    co_await WaitForSeconds{0.1f};
    co_return std::make_unique<std::string>(std::move(s));
}

// Passes results along a chain: 21 is doubled to 42, one more makes 43, and the boxed "n" gives
// "n=43".
Task<std::string> Describe() {
    const int a = co_await Doubled(21);
    const int b = co_await PlusOneAtOnce(a);
    auto box = co_await Boxed("n");
    co_return *box + "=" + std::to_string(b);
}

Routine Report(std::string* out, long* frame) {
    *out = co_await Describe();
    *frame = Time::frameCount();
}

TEST_F(RoutineTest, AnAwaitedTaskHandsItsResultOnInTheFrameItEnds) {
    std::string out;
    long frame = 0;
    const long start = Time::frameCount();
    RoutineHandle h = host->StartCoroutine(Report(&out, &frame));
    Step(6);
    // After six frames the last wait, 0.1 seconds or six frames begun in frame 1, still has one
    // frame to go.
    EXPECT_EQ(out, "");
    Step(1);  // one frame for Doubled, none for PlusOneAtOnce, six for Boxed
    EXPECT_EQ(out, "n=43");
    EXPECT_EQ(frame, start + 7);
    EXPECT_TRUE(h.IsDone());

    RoutineHandle dropped = host->StartCoroutine(Describe());  // started alone, result dropped
    EXPECT_TRUE(dropped.IsRunning());
    StepSeconds(0.2);
    EXPECT_TRUE(dropped.IsDone());
}

Task<int> FailsAfterAFrame() {
    co_await NextFrame{};
    throw std::runtime_error("no value");
}

Routine CatchesIt(std::string* out) {
    try {
        *out = std::to_string(co_await FailsAfterAFrame());
    } catch (const std::exception& e) {
        *out = e.what();
    }
    // Another wait after the error shows that the routine can still be suspended and resumed. It
    // stands behind the handler because C++ does not allow co_await inside a catch block.
    co_await NextFrame{};
    *out += ", handled";
}

TEST_F(RoutineTest, AnErrorLeavingAnAwaitedTaskCanBeCaughtByTheRoutineAwaitingIt) {
    std::string out;
    host->StartCoroutine(CatchesIt(&out));
    // One frame for the task to fail, one for the wait after the catch.
    Step(2);
    EXPECT_EQ(out, "no value, handled");
    // An error caught by the awaiting routine counts as handled and is not logged.
    EXPECT_EQ(ErrorsContaining("no value"), 0);
}

}  // namespace
