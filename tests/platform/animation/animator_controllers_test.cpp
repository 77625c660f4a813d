/*
 * Checks how animator controllers are found, built and refused. Load is tried with packaged JSON
 * files and with registered factories, and must hand out one shared object per path. FromJson is
 * tried on text written here: a full controller that is then played on a figure, and faulty ones
 * that must give a reason. What Register leaves behind can outlive a single case, so the fixture
 * clears it after each.
 */
#include "platform/animation/animator_controllers.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "animator_fixture.h"
#include "platform/core/resources.h"

using namespace engine;
using anim_test::AnimatorTest;

namespace {

class ControllersTest : public AnimatorTest {
  protected:
    // A case that stops early at an ASSERT can leave its factory registered for Animation/1, which
    // would then hide the packaged file from later cases; clearing in the destructor covers that
    // exit too.
    ~ControllersTest() override { AnimatorControllers::Clear(); }
};

TEST_F(ControllersTest, TeamControllersLoadFromTheResourcesAndRunOnIsRuning) {
    std::vector<float> heights;
    for (const char* path : {"Animation/1", "Animation/2"}) {
        SCOPED_TRACE(path);
        auto controller = AnimatorControllers::Load(path);
        ASSERT_TRUE(controller);
        EXPECT_EQ(AnimatorControllers::Load(path), controller);  // built once, shared
        Animator* a = Make(controller);
        a->transform()->SetPosition({0, 0, 0});
        Step(20);
        EXPECT_EQ(State(a), "Idle");
        // Both figures start at height 0 and are read after the same 20 frames, so a difference
        // between the two heights can only come from the controllers' idle clips.
        heights.push_back(a->transform()->position().y);
        a->SetBool("isRuning", true);
        Step();
        EXPECT_EQ(State(a), "Run");
        a->SetBool("isRuning", false);
        Step();
        EXPECT_EQ(State(a), "Idle");
        Destroy(a->gameObject());
    }
    // Two kinds, so that a team does not breathe in step.
    EXPECT_NE(heights[0], heights[1]);
    // An unknown parameter name is only logged and otherwise ignored, so the log shows whether
    // both controllers really declare the spelling isRuning.
    EXPECT_FALSE(log().Contains("no such parameter"));
}

TEST_F(ControllersTest, EveryPackagedControllerIsSound) {
    int count = 0;
    // Only files directly in the folder are visited, in no fixed order. Load takes the path
    // without its extension, hence the stem.
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Animation")) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = "Animation/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        ++count;
        auto controller = AnimatorControllers::Load(path);
        ASSERT_TRUE(controller);
        EXPECT_GE(controller->defaultState(), 0);
    }
    // Keeps the loop from passing on an empty folder: at least the two team controllers have to be
    // there.
    EXPECT_GE(count, 2);
}

TEST_F(ControllersTest, RegisteredFactoryIsBuiltOnceAndComesBeforeTheResources) {
    int built = 0;
    AnimatorControllers::Register("Animation/1", [&built] {
        ++built;
        auto c = std::make_shared<AnimatorController>("Aim");
        c->AddState("Swing", std::make_shared<SwingClip>("Swing", -45.f, 45.f, 3.f));
        return c;
    });
    auto first = AnimatorControllers::Load("Animation/1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Aim");
    EXPECT_EQ(AnimatorControllers::Load("Animation/1"), first);
    EXPECT_EQ(built, 1);

    // Dropping the registration must drop the controller built from it as well, or the next Load
    // would return the cached Aim.
    AnimatorControllers::Unregister("Animation/1");
    auto fromFile = AnimatorControllers::Load("Animation/1");
    ASSERT_TRUE(fromFile);
    // The factory's controller has the single state Swing, so finding Run at index 1 shows that
    // this one was read from the packaged file.
    EXPECT_EQ(fromFile->FindState("Run"), 1);

    AnimatorControllers::Register("Broken", [] {
        auto c = std::make_shared<AnimatorController>("Broken");
        // B is never added, so the factory does return a controller, but one with an error; Load
        // has to turn that into null and log the reason.
        c->AddState("A").AddTransition("A", "B", {}, 1.f);
        return c;
    });
    EXPECT_EQ(AnimatorControllers::Load("Broken"), nullptr);
    EXPECT_TRUE(log().Contains("could not be built: a transition leads to the unknown state 'B'"));
    EXPECT_EQ(AnimatorControllers::Load("Animation/9"), nullptr);
    EXPECT_TRUE(log().Contains("No animator controller at 'Animation/9'"));
}

TEST_F(ControllersTest, JsonFormBuildsEveryClipKindWithItsEvents) {
    const auto json = nlohmann::ordered_json::parse(R"({
        "parameters": [{"name": "open", "type": "trigger"}, {"name": "aiming", "type": "bool",
                        "default": true}],
        "defaultState": "Aim",
        "states": [
            {"name": "Closed"},
            {"name": "Aim", "speed": 2, "clip": {"type": "swing", "from": -30, "to": 30,
                                                 "period": 4, "axis": [0, 1, 0]}},
            {"name": "Opening", "clip": {"type": "move", "duration": 1, "position": [2, 0, 0],
                                         "easing": "linear",
                                         "events": [{"time": 1, "function": "Opened"}]}},
            {"name": "Idle", "clip": {"type": "bob", "period": 1, "height": 0.1, "loop": false}}
        ],
        "transitions": [
            {"from": "*", "to": "Opening", "conditions": [{"parameter": "open"}]},
            {"from": "Opening", "to": "Idle", "exitTime": 1},
            {"from": "Aim", "to": "Closed", "conditions": [{"parameter": "aiming",
                                                            "mode": "ifNot"}]}
        ]
    })");
    std::string error;
    auto c = AnimatorControllers::FromJson(json, "Test", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->defaultState(), c->FindState("Aim"));
    EXPECT_EQ(c->states()[1].speed, 2);
    EXPECT_FALSE(c->states()[3].clip->loop());
    Animator* a = Make(c);
    auto* events = a->gameObject()->AddComponent<anim_test::EventLog>();
    // The default of true matters at once: were aiming false, the ifNot transition would take the
    // figure to Closed instead of letting it swing.
    EXPECT_TRUE(a->GetBool("aiming"));
    Step(30);  // 0.5 s at speed 2: a quarter of the sweep
    EXPECT_NEAR(Yaw(a), 0, 0.05f);
    a->SetTrigger("open");
    Step();
    EXPECT_EQ(State(a), "Opening");
    // The frame that took the transition left Opening at time 0, so these 30 frames are half of
    // its 1 s and cover half of its 2 units.
    Step(30);
    EXPECT_NEAR(a->transform()->position().x, 1, 1e-4f);  // linear: half way
    Step(31);                                             // past the end
    EXPECT_EQ(events->seen, std::vector<std::string>{"Opened"});
    EXPECT_EQ(State(a), "Idle");
    // The slide belonged to the state that is over.
    EXPECT_NEAR(a->transform()->position().x, 0, 1e-4f);
}

TEST_F(ControllersTest, JsonMistakesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A", "clip": {"type": "spin", "period": 1}}]})",
         "unknown clip type 'spin'"},
        {R"({"states": [{"name": "A", "clip": {"type": "swing", "from": 0, "period": 1}}]})", "to"},
        {R"({"states": [{"name": "A", "clip": {"type": "move", "duration": 1,
             "position": [1, 2]}}]})",
         "[x, y, z]"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B",
             "exitTime": 1}]})",
         "unknown state 'B'"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A",
             "conditions": [{"parameter": "t", "mode": "ifNot"}]}]})",
         "can only be tested for being set"},
        {R"({"parameters": [{"name": "x", "type": "float"}], "states": [{"name": "A"}]})",
         "unknown type 'float'"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "number"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state 'B'"},
    };
    // Each text is well-formed JSON, for parse would throw otherwise, so the refusal comes from
    // FromJson. The error string is new for each row, so a reason cannot be carried over from the
    // one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(AnimatorControllers::FromJson(nlohmann::ordered_json::parse(c.json), "x", &error),
                  nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
