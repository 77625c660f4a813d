/*
 * Drives the in-game alerts through real pointer input and checks what is shown, what waits and
 * which callbacks run. A test queues alerts with Show(), finds a button by its label and taps its
 * centre; the tap closes the current alert, runs the callback and brings up the next one. Title()
 * gives "(none)" once nothing is shown, and the captured log tells which alerts have appeared.
 * Other tests disturb this flow with a destroyed owner, a scene load, a destroyed view or canvases
 * sorted above and below the alert.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "alert_fixture.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using services::Alert;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using AlertDialogsTest = services_testing::AlertTest;

TEST_F(AlertDialogsTest, QueuedAlertsShowOneAtATimeWithTheirButtonsInOrder) {
    std::vector<std::string> calls;
    alerts().Show({"First",
                   "one",
                   {{"Yes", [&] { calls.push_back("yes"); }},
                    {"Maybe", [&] { calls.push_back("maybe"); }},
                    {"No"}}});
    alerts().Show({"Second", "two", {{"Ok", [&] { calls.push_back("ok"); }}}});
    EXPECT_EQ(Title(), "First");
    // The alert on screen is not counted as queued: two were given to Show(), one is up and one
    // waits.
    EXPECT_EQ(alerts().queued(), 1u);
    // The log line is written when an alert appears, not when it is queued, so "Second" has none
    // yet.
    EXPECT_THAT(AlertLines(), ElementsAre("Alert: First | one"));

    // Left to right in the order given, inside the panel, side by side.
    const auto buttons = alerts().buttons();
    ASSERT_EQ(buttons.size(), 3u);
    std::vector<std::string> labels;
    for (auto* b : buttons) labels.push_back(Label(b));
    EXPECT_THAT(labels, ElementsAre("Yes", "Maybe", "No"));
    const ui::Rect panel = PanelRect();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ui::Rect r = buttons[i]->GetComponent<ui::Graphic>()->ScreenRect();
        EXPECT_GE(r.xMin(), panel.xMin());
        EXPECT_LE(r.xMax(), panel.xMax());
        EXPECT_GE(r.yMin(), panel.yMin());
        if (i > 0) {
            // Strictly greater, so neighbouring buttons may not even share an edge, where a touch
            // could belong to either.
            EXPECT_GT(r.xMin(), buttons[i - 1]->GetComponent<ui::Graphic>()->ScreenRect().xMax());
        }
    }

    // Frames passing without input must neither close the alert nor run a callback.
    Step(5);
    EXPECT_EQ(Title(), "First");
    EXPECT_THAT(calls, IsEmpty());
    Tap(Button("Maybe"));
    EXPECT_THAT(calls, ElementsAre("maybe"));
    // No Step() is needed in between: the next alert is already up when the tap returns.
    EXPECT_EQ(Title(), "Second");
    EXPECT_EQ(alerts().queued(), 0u);
    Tap(Button("Ok"));
    EXPECT_THAT(calls, ElementsAre("maybe", "ok"));
    EXPECT_EQ(alerts().view(), nullptr);
    EXPECT_THAT(AlertLines(), ElementsAre("Alert: First | one", "Alert: Second | two"));
}

TEST_F(AlertDialogsTest, CallbackRunsInTheFrameOfThePressWithTheAlertClosed) {
    // The flag is true only while Show() runs, so a callback invoked from within Show() would fail
    // the check inside it. The -1 in ranIn stands for "has not run".
    bool insideShow = false;
    long ranIn = -1;
    bool closedWhenRun = false;
    insideShow = true;
    alerts().Show({"Buy", "Sure?", {{"Buy", [&] {
                                         EXPECT_FALSE(insideShow);
                                         ranIn = Time::frameCount();
                                         closedWhenRun = alerts().current() == nullptr;
                                     }}}});
    insideShow = false;
    Step(3);
    EXPECT_EQ(ranIn, -1);
    auto* buy = Button("Buy");
    // The position is taken while the button exists, because the release closes the alert it
    // belongs to.
    const glm::vec2 at = buy->GetComponent<ui::Graphic>()->ScreenRect().center();
    Press(at);
    EXPECT_EQ(ranIn, -1) << "a press alone is no click";
    Release(at);
    // The frame number recorded by the callback equals the current one, so the click was not put
    // off to a later frame.
    EXPECT_EQ(ranIn, Time::frameCount());
    EXPECT_TRUE(closedWhenRun);
}

TEST_F(AlertDialogsTest, AlertShownFromACallbackWaitsBehindTheQueuedOnes) {
    // "C" is requested while "A" is closing and "B" already waits. It must join the end of the
    // queue, giving the order A, B, C.
    alerts().Show({"A", "", {{"Next", [&] { alerts().Show({"C", "", {{"Ok"}}}); }}}});
    alerts().Show({"B", "", {{"Ok"}}});
    Tap(Button("Next"));
    EXPECT_EQ(Title(), "B");
    EXPECT_EQ(alerts().queued(), 1u);
    Tap(Button("Ok"));
    EXPECT_EQ(Title(), "C");
    Tap(Button("Ok"));
    EXPECT_EQ(Title(), "(none)");
}

TEST_F(AlertDialogsTest, EveryAlertCanBeClosed) {
    // No buttons at all gets an "Ok"; a button without a callback just closes.
    alerts().Show({"Nothing to press", "", {}});
    alerts().Show({"Cancel only", "", {{"Cancel"}}});
    ASSERT_EQ(alerts().buttons().size(), 1u);
    // The lookup is by label, so this also proves that the supplied button reads "Ok"; a null
    // result would fail inside Tap().
    Tap(Button("Ok"));
    EXPECT_EQ(Title(), "Cancel only");
    Tap(Button("Cancel"));
    EXPECT_EQ(alerts().view(), nullptr);
}

TEST_F(AlertDialogsTest, CallbackOfADestroyedOwnerIsDroppedAndTheAlertStillCloses) {
    GameObject* owner = GameObject::Create("Store");
    bool called = false;
    // The second argument ties the callbacks to an object's lifetime. The callback of a destroyed
    // owner could otherwise reach into state that is gone.
    alerts().Show({"Owned", "", {{"Go", [&] { called = true; }}}}, owner);
    alerts().Show({"Next", "", {{"Ok"}}});
    Destroy(owner);
    Step();
    Tap(Button("Go"));
    EXPECT_FALSE(called);
    // Dropping the callback must not stop the queue: the tap still closes "Owned" and moves on.
    EXPECT_EQ(Title(), "Next");
}

TEST_F(AlertDialogsTest, BlockerCatchesEveryTouchBeneath) {
    // A screen button over the whole screen, and one more screen opened after the alert: the
    // alert stays above both by its sorting order, not by when it was made.
    int screenClicks = 0;
    auto* screen = ImageBox("Screen", canvas, 0, 0, 540, 960)->AddComponent<ui::Button>();
    screen->onClick.AddListener([&] { ++screenClicks; });
    alerts().Show({"Modal", "Nothing beneath me can be touched.", {{"Close"}}});
    GameObject* later = GameObject::Create("Later screen");
    later->AddComponent<ui::Canvas>()->sortingOrder = ui::SortingOrder::kScreens;
    ImageBox("Later", later, 0, 0, 540, 960)->AddComponent<ui::Button>()->onClick.AddListener([&] {
        ++screenClicks;
    });
    Step();

    const ui::Rect panel = PanelRect();
    // Two opposite screen corners, a point near one edge, one 2 units outside the panel, the
    // panel's centre and one 3 units inside its corner: the blocker and the panel must both catch
    // touches.
    const glm::vec2 points[] = {{1, 1},         {539, 959},
                                {270, 5},       {panel.xMin() - 2, panel.center().y},
                                panel.center(), {panel.xMin() + 3, panel.yMax() - 3}};
    for (const glm::vec2 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Press(p);
        // Asked between press and release, while the pointer is down on the point.
        EXPECT_TRUE(ui::EventSystem::IsPointerOverGameObject());
        Release(p);
    }
    EXPECT_EQ(screenClicks, 0);
    // The touches outside the panel did not dismiss the alert either.
    EXPECT_EQ(Title(), "Modal");

    Tap(Button("Close"));
    Tap({1, 1});
    // The point {1, 1} gave no click during the loop, so this one shows that the alert was what
    // held touches back. Of the two overlapping screen buttons just one receives it.
    EXPECT_EQ(screenClicks, 1) << "with the alert gone the screen takes touches again";
}

TEST_F(AlertDialogsTest, FaderCoversTheAlert) {
    alerts().Show({"Under the fade", "", {{"Ok"}}});
    GameObject* fader = GameObject::Create("Fader");
    fader->AddComponent<ui::Canvas>()->sortingOrder = ui::SortingOrder::kFader;
    GameObject* veil = ImageBox("Veil", fader, 0, 0, 540, 960);
    EXPECT_EQ(ui::RaycastUI({270, 480}), veil);
    fader->SetActive(false);
    // The ray may hit any child of the alert, so the root of the hit object is compared with the
    // view.
    EXPECT_EQ(ui::RaycastUI({270, 480})->transform()->root()->gameObject(), alerts().view());
}

TEST_F(AlertDialogsTest, AlertOutlivesASceneLoadAndStaysPressable) {
    Engine::RegisterScene("AlertTestEmptyScene", [] {});
    bool pressed = false;
    alerts().Show({"Survivor", "", {{"Ok", [&] { pressed = true; }}}});
    engine().LoadScene("AlertTestEmptyScene");
    // Gives the scene load frames to take place before the alert is looked at again.
    Step(2);
    ASSERT_EQ(Title(), "Survivor");
    ASSERT_NE(alerts().view(), nullptr);
    // The scene took its event system with it; the alert brings one.
    ASSERT_NE(ui::EventSystem::current(), nullptr);
    Tap(Button("Ok"));
    EXPECT_TRUE(pressed);
}

TEST_F(AlertDialogsTest, AlertDestroyedFromOutsideLetsTheNextOneShow) {
    alerts().Show({"Gone", "", {{"Ok"}}});
    alerts().Show({"Next", "", {{"Ok"}}});
    // Removes the view without a button press, so the service has to notice the loss itself and
    // move on to the next alert by the end of the following frame.
    Destroy(alerts().view());
    Step();
    EXPECT_EQ(Title(), "Next");
    ASSERT_EQ(alerts().buttons().size(), 1u);
}

TEST_F(AlertDialogsTest, LogLineKeepsAnAlertOnOneLine) {
    alerts().Show({"Two\nlines", "a\tb\r\nc", {}});
    // The doubled backslashes in the expected text mean a literal backslash and a letter: line
    // breaks and tabs are written as escapes.
    EXPECT_THAT(AlertLines(), ElementsAre("Alert: Two\\nlines | a\\tb\\r\\nc"));
}

}  // namespace
