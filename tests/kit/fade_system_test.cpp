/*
 * Steps the game frame by frame and watches the cover that hides a change of screen or scene. A
 * request makes the cover darken, the change is made while it is opaque, and then it clears and
 * gives the pointer back. The tests read the cover's alpha and its raycastTarget, and count
 * activations with a probe component. GameManager creates the fader on first access and the fader
 * picks its template then, so templates and orientation have to be set before a test first calls
 * Fader().
 */
#include "kit/scenes/fade_system.h"

#include <vector>

#include "game/screens/fader_templates.h"
#include "kit/scenes/fade_events.h"
#include "platform/animation/animator_controllers.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::Generic::FadeSystem;
using Quillmark::Shared::Orientation;
using Quillmark::Shared::SharedUtils;

namespace {

// Fade lengths in frames at 60 a second. Adding 0.5 before the cast rounds to the nearest frame:
// 0.33 s is 19.8 frames, 20.3 after the addition, so 20.
constexpr int kOutFrames = static_cast<int>(screens::kFadeOutSeconds * 60 + 0.5);
constexpr int kInFrames = static_cast<int>(screens::kFadeInSeconds * 60 + 0.5);

// Counts how often its object is shown and hidden.
class ScreenProbe : public engine::Behaviour {
  public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class FadeSystemTest : public testing_support::KitTest {
  protected:
    FadeSystemTest() { screens::RegisterFaderTemplates(); }

    // The GameManager call is made for its side effect: its first access creates the FadeSystem
    // object, which fills FadeSystem::Instance.
    FadeSystem& Fader() {
        GameManager::Instance();
        return *FadeSystem::Instance;
    }
    // The template's object is the fader's first child, so this needs a fader that found a
    // template.
    engine::ui::Image* Cover() {
        engine::Transform* fader = Fader().transform()->children().at(0);
        return fader->Find("Cover")->gameObject()->GetComponent<engine::ui::Image>();
    }
    float Alpha() { return Cover()->color.a; }
    // Activity is set before the probe is added, so a screen made inactive starts with enables at
    // 0 and an expected count of 1 is the swap alone.
    static ScreenProbe* Screen(const char* name, bool active) {
        auto* o = engine::GameObject::Create(name);
        o->SetActive(active);
        return o->AddComponent<ScreenProbe>();
    }
    // Steps until the cover is clear and lets the pointer through again; the frames it took.
    int StepUntilClear(int limit = 300) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (Alpha() == 0 && !Cover()->raycastTarget) return i;
        }
        // No caller accepts -1: each wants a positive count, so a cover stuck dark or still
        // holding the pointer fails the test.
        return -1;
    }
};

// The cover darkens over the fade-out, the swap happens in the frame it is fully dark, then it
// clears over the fade-in. The fade runs in real time: a stopped game still fades.
TEST_F(FadeSystemTest, CoversSwapsAndUncoversInRealTime) {
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        ResetRun();
        engine::Time::SetTimeScale(timeScale);
        ScreenProbe* menu = Screen("Menu", true);
        ScreenProbe* game = Screen("Game", false);
        Fader().LoadScene(menu->gameObject(), game->gameObject());
        Step();
        EXPECT_TRUE(Cover()->raycastTarget) << "the pointer is held from the request on";
        float last = Alpha();
        int swappedAt = -1;
        // Stops at the swap. With none within kOutFrames + 2 frames, swappedAt stays -1 and the
        // assertion after the loop fails.
        for (int frame = 1; frame <= kOutFrames + 2 && swappedAt < 0; ++frame) {
            Step();
            EXPECT_GE(Alpha(), last);
            last = Alpha();
            if (game->gameObject()->activeSelf())
                swappedAt = frame;
            else
                EXPECT_TRUE(menu->gameObject()->activeSelf());
        }
        // One frame fewer is allowed because a Step() had already run before the counting began.
        ASSERT_GE(swappedAt, kOutFrames - 1);
        EXPECT_FLOAT_EQ(Alpha(), 1.f) << "swapped only once covered";
        EXPECT_FALSE(menu->gameObject()->activeSelf());
        const int clearedAfter = StepUntilClear();
        EXPECT_GE(clearedAfter, kInFrames);
        EXPECT_LE(clearedAfter, kInFrames + 3);
        EXPECT_FALSE(Fader().IsCovering());
        // Long enough for a second fade-out to show, had the request been kept after it was
        // served.
        Step(kOutFrames * 2);
        EXPECT_EQ(Alpha(), 0.f) << "one request, one fade";
        EXPECT_EQ(game->enables, 1);
    }
}

TEST_F(FadeSystemTest, HoldsThePointerWhileTheCoverMoves) {
    auto* canvas = engine::GameObject::Create("Screen");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto under = engine::ui::CreateButton(canvas, "Under", engine::ui::Inset(0), {}, "");
    int clicks = 0;
    under.button->onClick.AddListener([&] { ++clicks; });
    // Down and Up go in separate frames, so each click takes two frames of the fade.
    auto click = [&] {
        engine::Input::FeedPointer({engine::PointerEventType::Down, {270, 480}});
        Step();
        engine::Input::FeedPointer({engine::PointerEventType::Up, {270, 480}});
        Step();
    };
    Fader().LoadScene(std::string());
    Step();
    click();  // darkening
    Step(kOutFrames);
    click();  // clearing
    EXPECT_EQ(clicks, 0);
    ASSERT_GT(StepUntilClear(), 0);
    // The same click now lands, which proves that the earlier zero came from the cover and not
    // from a button out of reach.
    click();
    EXPECT_EQ(clicks, 1);
}

// Requests are not queued: the later target wins, is applied once, and the screen is covered
// only once.
TEST_F(FadeSystemTest, ASecondRequestBeforeTheCoverClosesReplacesTheFirst) {
    ScreenProbe* menu = Screen("Menu", true);
    ScreenProbe* first = Screen("First", false);
    ScreenProbe* second = Screen("Second", false);
    Fader().LoadScene(menu->gameObject(), first->gameObject());
    // Half-way through the darkening, so the first target has not been applied yet.
    Step(kOutFrames / 2);
    Fader().LoadScene(menu->gameObject(), second->gameObject());
    Step(kOutFrames);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    ASSERT_GT(StepUntilClear(), 0);
    // A queued second request would darken the cover again within this span.
    for (int i = 0; i < kOutFrames * 2; ++i) {
        Step();
        ASSERT_EQ(Alpha(), 0.f) << "covered again " << i << " frames after the fade";
    }
    EXPECT_EQ(second->enables, 1);
    EXPECT_EQ(second->disables, 0);
}

TEST_F(FadeSystemTest, LoadsTheSceneWhileCoveredAndSurvivesIt) {
    int built = 0;
    engine::Engine::RegisterScene("FadeTarget", [&] { ++built; });
    FadeSystem* fader = &Fader();
    fader->LoadScene("FadeTarget");
    // Two frames short of full cover nothing is built; four more frames take the fade just past
    // it.
    Step(kOutFrames - 2);
    EXPECT_EQ(built, 0);
    Step(4);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine().GetActiveScene().name, "FadeTarget");
    EXPECT_EQ(FadeSystem::Instance.Get(), fader);
    EXPECT_GT(StepUntilClear(), 0);
    EXPECT_EQ(built, 1);
}

TEST_F(FadeSystemTest, ASecondFaderDestroysItselfAtOnce) {
    FadeSystem* live = &Fader();
    auto* copy = engine::GameObject::Create("FadeSystem");
    copy->AddComponent<FadeSystem>();
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(FadeSystem::Instance.Get(), live);
    EXPECT_EQ(live->transform()->children().size(), 1u);
}

TEST_F(FadeSystemTest, TakesTheTemplateOfTheGameOrientation) {
    struct Case {
        Orientation orientation;
        const char* child;  // nullptr: no template
    };
    // 7 is neither orientation, so it reaches the branch where no template is found.
    const Case cases[] = {{Orientation::Landscape, "Fader (Landscape)"},
                          {Orientation::Portrait, "Fader (Portrait)"},
                          {static_cast<Orientation>(7), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        ResetRun();
        // Set after ResetRun(), which starts the shared data afresh, and before Fader(), which
        // creates the fader.
        SharedUtils::GameOrientation = c.orientation;
        FadeSystem& fader = Fader();
        const auto& children = fader.transform()->children();
        if (!c.child) {
            EXPECT_TRUE(children.empty());
            EXPECT_FALSE(fader.fadeAnim);
            // Nothing can cover the screen: the swap is made at once.
            ScreenProbe* menu = Screen("Menu", true);
            ScreenProbe* game = Screen("Game", false);
            fader.LoadScene(menu->gameObject(), game->gameObject());
            EXPECT_TRUE(game->gameObject()->activeSelf());
            EXPECT_FALSE(menu->gameObject()->activeSelf());
            continue;
        }
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(children[0]->gameObject()->name(), c.child);
        EXPECT_TRUE(fader.fadeAnim);
        auto* canvas = children[0]->gameObject()->GetComponent<engine::ui::Canvas>();
        EXPECT_GT(canvas->sortingOrder, engine::ui::SortingOrder::kAlerts);
    }
}

// A fader whose fade-out never reports its end must not keep the screen covered for good.
TEST_F(FadeSystemTest, AFadeOutThatNeverEndsIsTakenAsEndedAfterTheTimeout) {
    // Takes the place of the landscape template and must be registered before the first Fader()
    // call creates the fader.
    engine::Resources::RegisterTemplate(FadeSystem::kLandscapeTemplate, [] {
        auto* fader = engine::GameObject::Create("Silent");
        fader->AddComponent<engine::Animator>()->SetController(
            engine::AnimatorControllers::Load(screens::kFaderController));
        return fader;  // no FadeEvents: the end of the fade-out reaches nobody
    });
    ScreenProbe* menu = Screen("Menu", true);
    ScreenProbe* game = Screen("Game", false);
    Fader().LoadScene(menu->gameObject(), game->gameObject());
    // The two steps straddle the timeout: 0.1 s before it the new screen is still hidden, 0.1 s
    // after it the swap is done.
    StepSeconds(FadeSystem::kCompletionTimeout - 0.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_FALSE(Fader().IsCovering());
    EXPECT_TRUE(log().Contains("did not report its end"));
}

}  // namespace
