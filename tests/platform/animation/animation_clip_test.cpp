#include "platform/animation/animation_clip.h"

#include "animator_fixture.h"

using namespace engine;
using anim_test::AnimatorTest;

namespace {

std::shared_ptr<AnimatorController> OneState(std::shared_ptr<const AnimationClip> clip) {
    const std::string name = clip->name();
    auto c = std::make_shared<AnimatorController>(name);
    c->AddState(name, std::move(clip));
    return c;
}

TEST_F(AnimatorTest, SwingSweepsBetweenItsAnglesEasedAtTheTurns) {
    Animator* a = Make(OneState(std::make_shared<SwingClip>("Aim", -60.f, 60.f, 2.f)));
    struct Sample {
        int frame;  // of 1/60 s
        float yaw;
    };
    const Sample samples[] = {
        {20, -30},  // a sixth of the period: a quarter of the way, the start is eased
        {30, 0},   {60, 60}, {90, 0}, {120, -60}, {150, 0}, {180, 60},
    };
    int at = 0;
    for (const Sample& s : samples) {
        Step(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(Yaw(a), s.yaw, 0.05f) << "frame " << s.frame;
        EXPECT_NEAR(a->transform()->up().y, 1, 1e-5f);
    }
}

TEST_F(AnimatorTest, SwingTurnsAboutItsAxisFromTheObjectsOwnRotation) {
    auto clip = std::make_shared<SwingClip>("Nod", 0.f, 30.f, 2.f, glm::vec3(1, 0, 0));
    Animator* a = Make(OneState(clip));
    a->transform()->SetLocalEulerAngles({0, 180, 0});  // facing -z, as the enemy leader does
    Step(60);
    // Pitched 30° about its own x axis, still facing back along -z.
    const glm::vec3 f = a->transform()->forward();
    EXPECT_NEAR(f.z, -std::cos(glm::radians(30.f)), 1e-4f);
    EXPECT_NEAR(f.y, -std::sin(glm::radians(30.f)), 1e-4f);
}

TEST_F(AnimatorTest, GateOpensWhenItsAnimatorIsEnabledAndStaysOpen) {
    auto open = std::make_shared<MoveClip>("Open", 1.5f, glm::vec3(3, 0, 0), glm::vec3(0, 90, 0));
    Animator* gate = Make(OneState(open));
    gate->transform()->SetPosition({0, 0, 10});
    gate->SetEnabled(false);
    Step(120);
    EXPECT_EQ(gate->transform()->position(), glm::vec3(0, 0, 10));

    gate->SetEnabled(true);
    StepSeconds(0.75);  // half way, and eased: half the slide
    EXPECT_NEAR(gate->transform()->position().x, 1.5f, 0.02f);
    StepSeconds(0.75);
    Step(60);
    const glm::vec3 p = gate->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    EXPECT_NEAR(gate->transform()->forward().x, 1, 1e-4f);
}

TEST_F(AnimatorTest, BobRidesOnTopOfMovementFromElsewhere) {
    // Run bob: up to 0.1 every 0.4 s, leaning 10° forward.
    Animator* a = Make(OneState(std::make_shared<BobClip>("Run", 0.4f, 0.1f, 10.f)));
    Transform* t = a->transform();
    t->SetPosition({0, 1, 0});
    float lowest = 10, highest = -10;
    for (int frame = 1; frame <= 120; ++frame) {
        // Something else (an agent) walks the figure along x in its own update.
        t->SetPosition(t->position() + glm::vec3(0.05f, 0, 0));
        Step();
        EXPECT_NEAR(t->position().x, 0.05f * static_cast<float>(frame), 1e-4f);
        lowest = std::min(lowest, t->position().y);
        highest = std::max(highest, t->position().y);
        EXPECT_NEAR(glm::degrees(std::asin(-t->forward().y)), 10, 0.01f);
    }
    EXPECT_NEAR(lowest, 1, 1e-3f);
    EXPECT_NEAR(highest, 1.1f, 1e-3f);

    // A state without a clip takes the offset away again, also after a change of controller.
    auto still = std::make_shared<AnimatorController>();
    still->AddState("Still");
    a->SetController(still);
    Step();
    EXPECT_NEAR(t->position().y, 1, 1e-5f);
    EXPECT_NEAR(t->forward().y, 0, 1e-6f);
}

}  // namespace
