/*
 * Checks the lifetime of services, objects that an engine makes on first request and owns until it
 * ends. The sample types write to a shared event list when they are destroyed, which makes the
 * order of teardown visible. The tests cover that order, replacing a service and starting again
 * with a new engine.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Global, because destructors still write to it while an engine is going away; each test clears it
// first.
std::vector<std::string> events;

struct Clock {
    int ticks = 0;
    ~Clock() { events.push_back("~Clock"); }
};

// Needs the clock, so asks for it while it is made: the clock is made first and goes last.
struct Scheduler {
    static std::unique_ptr<Scheduler> CreateService(Engine& e) {
        auto s = std::make_unique<Scheduler>();
        // The pointer stays valid for the scheduler's whole life, its destructor included, because
        // services made earlier are destroyed later.
        s->clock = &e.services().Get<Clock>();
        // The callback captures the clock pointer and not the scheduler, and adds one tick at the
        // end of each frame.
        s->hook = SystemHook(e, Phase::EndOfFrame, [c = s->clock] { ++c->ticks; });
        return s;
    }
    ~Scheduler() { events.push_back("~Scheduler clock=" + std::to_string(clock->ticks)); }
    Clock* clock = nullptr;
    SystemHook hook;
};

struct Greeter {
    static std::unique_ptr<Greeter> CreateService(Engine&);
    // Virtual because the services hold implementations through this base type and delete them
    // that way.
    virtual ~Greeter() = default;
    virtual std::string Greet() = 0;
};
struct RealGreeter : Greeter {
    ~RealGreeter() override { events.push_back("~RealGreeter"); }
    std::string Greet() override { return "real"; }
};
struct FakeGreeter : Greeter {
    std::string Greet() override { return "fake"; }
};
// Defined down here because make_unique needs the complete RealGreeter.
std::unique_ptr<Greeter> Greeter::CreateService(Engine&) {
    return std::make_unique<RealGreeter>();
}

// Looks its service up on the way out, as components that unregister do.
class Uses : public Behaviour {
  public:
    void OnDestroy() override {
        events.push_back(Engine::Current().services().Find<Clock>() ? "OnDestroy sees clock"
                                                                    : "OnDestroy without clock");
    }
};

TEST(ServicesTest, MadeOnFirstUseAndGoneAfterTheObjectsNewestFirst) {
    events.clear();
    {
        Engine e;
        GameObject::Create("user")->AddComponent<Uses>();
        // Find looks without creating, whereas GetService makes the service if there is none.
        EXPECT_EQ(e.services().Find<Scheduler>(), nullptr);
        Scheduler& s = GetService<Scheduler>();
        EXPECT_EQ(&s, &GetService<Scheduler>());
        e.Step(1.0 / 60);
        e.Step(1.0 / 60);
    }
    // Objects go first, so OnDestroy can still reach the clock. Then comes the scheduler, with one
    // tick for each of the two steps, and last the clock it was built on.
    EXPECT_THAT(events, ElementsAre("OnDestroy sees clock", "~Scheduler clock=2", "~Clock"));
}

TEST(ServicesTest, AProvidedFakeTakesThePlaceOfTheDefault) {
    events.clear();
    Engine e;
    EXPECT_EQ(GetService<Greeter>().Greet(), "real");
    // Destroys the service already in place, so a reference taken to it earlier is no longer
    // valid.
    FakeGreeter& fake = e.services().Provide<Greeter>(std::make_unique<FakeGreeter>());
    EXPECT_THAT(events, ElementsAre("~RealGreeter"));
    EXPECT_EQ(&GetService<Greeter>(), &fake);
    EXPECT_EQ(GetService<Greeter>().Greet(), "fake");
}

TEST(ServicesTest, ANewEngineStartsWithFreshServicesAndUnhookedSystems) {
    events.clear();
    {
        Engine first;
        GetService<Scheduler>();
        first.Step(1.0 / 60);
    }
    Engine second;
    EXPECT_EQ(second.services().Find<Clock>(), nullptr);
    second.Step(1.0 / 60);  // the old scheduler's hook is gone with it
    // This call makes a new clock, so a count left over from the first engine would show here.
    EXPECT_EQ(GetService<Clock>().ticks, 0);
}

}  // namespace
