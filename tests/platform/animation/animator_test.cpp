/*
 * Plays small controllers on figures and checks which state they are in and how far its clip has
 * run. Cases set bools and triggers on the animator and then step the engine, since transitions
 * are taken during a step and not at the call, while Play switches at once. A step takes at most
 * one transition and leaves the entered state at time 0; the frame counts below allow for this.
 * Steps are 1/60 s unless a case passes its own frame time.
 */
#include "platform/animation/animator.h"

#include "animator_fixture.h"

using namespace engine;
using anim_test::AnimatorTest;
using anim_test::EventLog;

namespace {

// A figure that idles, runs while "isRuning", jumps once per "Jump" and falls for good once
// "isDead".
std::shared_ptr<AnimatorController> Body() {
    auto c = std::make_shared<AnimatorController>("Body");
    c->AddBool("isRuning").AddTrigger("Jump").AddBool("isDead");
    c->AddState("Idle", std::make_shared<BobClip>("Idle", 1.f, 0.05f));
    c->AddState("Run", std::make_shared<BobClip>("Run", 0.4f, 0.1f, 10));
    c->AddState("Jump", std::make_shared<MoveClip>("Jump", 0.5f, glm::vec3(0, 1, 0)));
    c->AddTransition("Idle", "Run", {{"isRuning"}});
    c->AddTransition("Run", "Idle", {{"isRuning", AnimatorConditionMode::IfNot}});
    c->AddTransition(AnimatorController::kAnyState, "Jump", {{"Jump"}});
    // No condition, only an exit time: the jump goes back to Idle once its clip has played
    // through, 0.5 s or 30 frames, without any parameter being set.
    c->AddTransition("Jump", "Idle", {}, 1.f);
    c->AddState("Dead", std::make_shared<MoveClip>("Fall", 1.f, glm::vec3(0), glm::vec3(90, 0, 0)));
    c->AddTransition(AnimatorController::kAnyState, "Dead", {{"isDead"}});
    EXPECT_EQ(c->error(), "");
    return c;
}

TEST_F(AnimatorTest, BoolsSwitchStatesBothWaysWithoutRestarting) {
    Animator* a = Make(Body());
    EXPECT_EQ(State(a), "Idle");
    Step();
    a->SetBool("isRuning", true);
    EXPECT_TRUE(a->GetBool("isRuning"));
    Step();
    EXPECT_EQ(State(a), "Run");
    Step(12);  // 0.2 s: half a run cycle, still the same state, not entered again
    EXPECT_EQ(State(a), "Run");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);
    a->SetBool("isRuning", false);
    Step();
    EXPECT_EQ(State(a), "Idle");

    // An any-state transition whose bool stays true is taken once, not again every frame.
    a->SetBool("isDead", true);
    // One frame enters Dead at time 0 and 30 more play 0.5 s of the 1 s fall. Entering it again in
    // each frame would keep the time at 0.
    Step(31);
    EXPECT_EQ(State(a), "Dead");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsUsedUp) {
    Animator* a = Make(Body());
    a->SetBool("isRuning", true);
    Step();
    a->SetTrigger("Jump");
    Step();
    EXPECT_EQ(State(a), "Jump");
    // The exit time holds the jump for its whole clip (30 frames), then it lands in Idle and,
    // still running, goes on to Run; the used trigger does not re-enter Jump.
    int frames = 0;
    while (State(a) == "Jump" && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(State(a), "Idle");
    Step();
    EXPECT_EQ(State(a), "Run");
    Step(60);
    EXPECT_EQ(State(a), "Run");

    // A reset trigger fires nothing.
    a->SetTrigger("Jump");
    a->ResetTrigger("Jump");
    Step(5);
    EXPECT_EQ(State(a), "Run");
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatUsesIt) {
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddBool("unlocked").AddTrigger("Open");
    c->AddState("Locked").AddState("Closed").AddState("Open");
    c->AddTransition("Locked", "Closed", {{"unlocked"}});
    c->AddTransition("Closed", "Open", {{"Open"}});
    Animator* a = Make(c);
    // No transition out of Locked uses Open, so the trigger has to stay set for 30 frames.
    // Unlocking leads to Closed, and only the step after that uses the trigger: two states are not
    // crossed in one frame.
    a->SetTrigger("Open");
    Step(30);
    EXPECT_EQ(State(a), "Locked");
    a->SetBool("unlocked", true);
    Step();
    EXPECT_EQ(State(a), "Closed");
    Step();
    EXPECT_EQ(State(a), "Open");
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePoseAndResumesWhereItStopped) {
    struct Case {
        const char* what;
        void (*pause)(Animator&, bool paused);
    };
    const Case cases[] = {
        {"component disabled", [](Animator& a, bool p) { a.SetEnabled(!p); }},
        {"object deactivated", [](Animator& a, bool p) { a.gameObject()->SetActive(!p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto controller = std::make_shared<AnimatorController>("Aim");
        controller->AddState("Swing", std::make_shared<SwingClip>("Swing", -60.f, 60.f, 2.f));
        Animator* a = Make(controller);
        Step(30);  // a quarter of the sweep: straight ahead
        const float frozenAt = a->GetCurrentAnimatorStateInfo().normalizedTime;
        EXPECT_NEAR(Yaw(a), 0, 0.1f);
        c.pause(*a, true);
        Step(45);
        EXPECT_NEAR(Yaw(a), 0, 0.1f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, frozenAt);
        c.pause(*a, false);
        // The 45 paused frames must not count: 30 + 30 frames make 1 s, half the period, where the
        // swing is at 60. Counting them would give 1.75 s, already on the way back.
        Step(30);  // on to half the sweep
        EXPECT_NEAR(Yaw(a), 60, 0.1f);
        Destroy(a->gameObject());
    }
}

// The clip lasts 2 s, so the expected value is the rate times 1 s / 2 s, where the rate is the
// time scale (left out in unscaled mode) times both speeds. With speeds 2 and 1.5 that is 3 / 2 =
// 1.5: normalized time counts on past 1 instead of wrapping at each cycle.
struct TimeCase {
    AnimatorUpdateMode mode;
    float timeScale;
    float animatorSpeed;
    float stateSpeed;
    float normalizedAfterOneSecond;
};

TEST_F(AnimatorTest, PlaybackFollowsScaledOrRealTimeAndBothSpeeds) {
    const TimeCase cases[] = {
        {AnimatorUpdateMode::Normal, 1, 1, 1, 0.5f},
        {AnimatorUpdateMode::Normal, 0.5f, 1, 1, 0.25f},
        {AnimatorUpdateMode::Normal, 0, 1, 1, 0},
        {AnimatorUpdateMode::UnscaledTime, 0, 1, 1, 0.5f},
        {AnimatorUpdateMode::Normal, 1, 2, 1, 1},
        {AnimatorUpdateMode::Normal, 1, 2, 1.5f, 1.5f},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", speeds "
                                          << c.animatorSpeed << " x " << c.stateSpeed);
        Time::SetTimeScale(c.timeScale);
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Swing", std::make_shared<SwingClip>("Swing", 0.f, 90.f, 2.f),
                             c.stateSpeed);
        Animator* a = Make(controller);
        a->updateMode = c.mode;
        a->speed = c.animatorSpeed;
        StepSeconds(1);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, c.normalizedAfterOneSecond,
                    1e-4f);
        Destroy(a->gameObject());
    }
}

// A frame covers a span of clip time, and each event in it has to be raised once, wherever the
// frame ends. Frames of 0.33 s step over 0.5 and 1 without landing on them; with 0.25 s frames the
// fourth ends exactly at 1, which must count for one of the neighbouring frames and not both.
TEST_F(AnimatorTest, ClipEventsFireOncePerCycleWhateverTheFrameTime) {
    struct Pace {
        double frame;
        int frames;  // 3.3 s either way
    };
    // Quarter-second frames end exactly on cycle boundaries.
    for (const Pace pace : {Pace{1.0 / 60, 198}, Pace{0.25, 13}, Pace{0.33, 10}}) {
        SCOPED_TRACE(::testing::Message() << "frame " << pace.frame);
        int callbacks = 0;
        auto clip = std::make_shared<BobClip>("Walk", 1.f, 0.1f);
        clip->AddEvent(0, "Step");
        // An event with a callback still reaches the receivers, so Half is counted both in the log
        // and here.
        clip->AddEvent(0.5f, "Half", [&callbacks](Animator&) { ++callbacks; });
        auto walk = std::make_shared<AnimatorController>();
        walk->AddState("Walk", clip);
        auto once = std::make_shared<MoveClip>("Open", 0.5f, glm::vec3(1, 0, 0));
        // Event times are fractions of the clip: 1 is its end, 0.5 s after the start. The clip
        // does not loop, so the remaining time must not raise Opened again.
        once->AddEvent(1, "Opened");
        auto gate = std::make_shared<AnimatorController>();
        gate->AddState("Open", once);

        Animator* walker = Make(walk);
        auto* walkerLog = walker->gameObject()->AddComponent<EventLog>();
        Animator* opener = Make(gate);
        auto* openerLog = opener->gameObject()->AddComponent<EventLog>();
        Step(pace.frames, pace.frame);
        // Cycles start at 0, 1, 2, 3 and pass their middle at 0.5, 1.5, 2.5 (all by 3.25 s).
        EXPECT_EQ(walkerLog->Count("Step"), 4);
        EXPECT_EQ(walkerLog->Count("Half"), 3);
        EXPECT_EQ(callbacks, 3);
        EXPECT_EQ(openerLog->seen, std::vector<std::string>{"Opened"});
        Destroy(walker->gameObject());
        Destroy(opener->gameObject());
        Step();
    }
}

// The fader's controller: "FadeOut" covers the screen, an event at the end of the cover asks for
// "FadeIn", which uncovers it, whatever the time scale.
TEST_F(AnimatorTest, TriggeredFadeCoversRaisesItsEventOnceAndUncovers) {
    float alpha = 0;
    auto set = [&alpha](GameObject&, float v) { alpha = v; };
    auto out = std::make_shared<ValueClip>("FadeOut", 0.5f, 0.f, 1.f, set);
    out->AddEvent(1, "OnFadeCompleted");
    auto fader = std::make_shared<AnimatorController>("Fader");
    fader->AddTrigger("FadeOut").AddTrigger("FadeIn");
    fader->AddState("Clear").AddState("Covering", out);
    fader->AddState("Uncovering", std::make_shared<ValueClip>("FadeIn", 0.5f, 1.f, 0.f, set));
    fader->AddTransition("Clear", "Covering", {{"FadeOut"}});
    fader->AddTransition("Covering", "Uncovering", {{"FadeIn"}});
    fader->AddTransition("Uncovering", "Clear", {}, 1.f);

    // Closes the round: the end of the cover raises the event, this sets FadeIn on the animator
    // beside it, and that lets Covering end. The FadeIn clip has no event, so nothing starts over.
    struct Completion : Behaviour, AnimationEventReceiver {
        int count = 0;
        void OnAnimationEvent(const std::string& f) override {
            if (f != "OnFadeCompleted") return;
            ++count;
            GetComponent<Animator>()->SetTrigger("FadeIn");
        }
    };
    Animator* a = Make(fader);
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto* completion = a->gameObject()->AddComponent<Completion>();
    // With the time scale at 0 an animator in Normal mode would stand still; UnscaledTime is what
    // lets the fade run.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(alpha, 0);
    a->SetTrigger("FadeOut");
    StepSeconds(0.25);
    // The first frame only enters Covering, so the fade is one frame behind: 14 of 30 frames give
    // 0.467, within the tolerance.
    EXPECT_NEAR(alpha, 0.5f, 0.04f);
    EXPECT_EQ(completion->count, 0);
    StepSeconds(0.3);
    EXPECT_EQ(completion->count, 1);
    EXPECT_EQ(State(a), "Uncovering");
    StepSeconds(0.6);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(State(a), "Clear");
    Step(60);
    EXPECT_EQ(completion->count, 1);
}

TEST_F(AnimatorTest, MistakesAreLoggedAndIgnored) {
    auto broken = std::make_shared<AnimatorController>("Broken");
    broken->AddState("A").AddTransition("A", "Nowhere", {}, 1.f);
    Animator* a = Make(Body());
    // A refused controller must leave the one in use untouched, so the figure stays in the Idle of
    // Body.
    a->SetController(broken);
    EXPECT_TRUE(log().Contains("refused controller 'Broken'"));
    EXPECT_EQ(State(a), "Idle");

    struct Case {
        const char* what;
        void (*act)(Animator&);
        const char* warning;
    };
    const Case cases[] = {
        {"unknown bool", [](Animator& x) { x.SetBool("isRunning", true); }, "no such parameter"},
        {"bool read as unknown", [](Animator& x) { EXPECT_FALSE(x.GetBool("nope")); },
         "no such parameter"},
        {"trigger set as bool", [](Animator& x) { x.SetBool("Jump", true); }, "other kind"},
        {"bool set as trigger", [](Animator& x) { x.SetTrigger("isRuning"); }, "other kind"},
        {"unknown state", [](Animator& x) { x.Play("Fly"); }, "no such state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some rows share a warning text, so the counts before and after are compared; a plain
        // search would also find the line of an earlier row.
        const int before = log().Count(c.warning);
        c.act(*a);
        EXPECT_EQ(log().Count(c.warning), before + 1);
        Step();
        EXPECT_EQ(State(a), "Idle");
    }
    a->Play("Run", 0.5f);
    EXPECT_EQ(State(a), "Run");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
}

// Uses no fixture because it builds its own engines, the first gone before the second is made. The
// second pass would fail if animators were hooked up to be advanced only once per process and not
// for each engine. 30 frames are 0.5 s of the 2 s clip, hence 0.25.
TEST(AnimatorPerEngine, AnimatorsOfEveryNewEngineAreAdvanced) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto engine = std::make_unique<Engine>();
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Swing", std::make_shared<SwingClip>("Swing", 0.f, 90.f, 2.f));
        auto* a = GameObject::Create("Figure")->AddComponent<Animator>();
        a->SetController(controller);
        for (int i = 0; i < 30; ++i) engine->Step(1.0 / 60);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4f);
    }
}

}  // namespace
