/*
 * Feeds pointer positions to the event system and checks which handlers hear of them, in what
 * order and with what data. The topmost graphic under the pointer is the starting point, and from
 * there an event climbs the hierarchy to the first enabled handler. Button clicks are collected in
 * a list by the fixture, while recorders attached with Record() note the raw events of other
 * objects. Much of it concerns how a press ends: as a click, as a drag, or as nothing because
 * something else took over.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class EventSystemTest : public ui_testing::UiTest {
  protected:
    // Two buttons side by side: Ok over (100..200, 100..150), Cancel over (300..400, 100..150).
    EventSystemTest() {
        ok = ImageBox("Ok", canvas, 100, 100, 100, 50)->AddComponent<Button>();
        cancel = ImageBox("Cancel", canvas, 300, 100, 100, 50)->AddComponent<Button>();
        ok->onClick.AddListener([this] { clicks.push_back("Ok"); });
        cancel->onClick.AddListener([this] { clicks.push_back("Cancel"); });
    }
    Button* ok;
    Button* cancel;
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // press at the first point, release at the last
        bool okInteractable;
        std::vector<std::string> clicks;
    };
    // Only the ends of the path decide: the pointer may leave the button in between, but the
    // release must be over the same button that took the press.
    const Case cases[] = {
        {"tap", {{150, 120}, {150, 120}}, true, {"Ok"}},
        {"moved within the button", {{110, 110}, {190, 140}}, true, {"Ok"}},
        {"left and came back", {{150, 120}, {250, 300}, {150, 130}}, true, {"Ok"}},
        {"released outside", {{150, 120}, {250, 120}}, true, {}},
        {"pressed outside, released on it", {{250, 120}, {150, 120}}, true, {}},
        {"pressed on one, released on the other", {{150, 120}, {350, 120}}, true, {}},
        {"not interactable", {{150, 120}, {150, 120}}, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clicks.clear();
        ok->SetInteractable(k.okInteractable);
        Press(k.path.front());
        // Only the points between the first and last are moves. A path of two points goes straight
        // from press to release.
        for (size_t i = 1; i + 1 < k.path.size(); ++i) MoveTo(k.path[i]);
        Release(k.path.back());
        EXPECT_EQ(clicks, k.clicks);
    }
}

// Both events are queued before a single step, yet each frame handles just one of them. The button
// is thus seen pressed for one frame even when a tap is shorter than a frame, and the click comes
// with the second step.
TEST_F(EventSystemTest, PressAndReleaseFedInOneFrameStillClick) {
    Input::FeedPointer({PointerEventType::Down, {150, 120}});
    Input::FeedPointer({PointerEventType::Up, {150, 120}});
    Step();
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_EQ(ok->currentState(), Selectable::State::Pressed);
    Step();
    EXPECT_THAT(clicks, ElementsAre("Ok"));
    EXPECT_EQ(ok->currentState(), Selectable::State::Normal);
}

TEST_F(EventSystemTest, ButtonTintShowsItsState) {
    auto* image = ok->GetComponent<ui::Image>();
    image->color = {1.f, 0.f, 0.f, 1.f};
    Press({150, 120});
    // The tint multiplies the image's own colour: 1 * 0.78 in red, while green and blue stay 0.
    EXPECT_EQ(image->drawColor(), Color(0.78f, 0.f, 0.f, 1.f));
    Release({150, 120});
    EXPECT_EQ(image->drawColor(), Color(1.f, 0.f, 0.f, 1.f));
    ok->SetInteractable(false);
    // The disabled tint also halves the alpha, on top of the same darkening.
    EXPECT_EQ(image->drawColor(), Color(0.78f, 0.f, 0.f, 0.5f));
    // A press must not move a disabled button into the pressed state.
    Press({150, 120});
    EXPECT_EQ(ok->currentState(), Selectable::State::Disabled);
    Release({150, 120});

    // A graphic added after the button is tinted all the same.
    auto* late = Box("Late", canvas, 0, 600, 100, 100);
    auto* button = late->AddComponent<Button>();
    auto* lateImage = late->AddComponent<ui::Image>();
    Press({50, 650});
    // The image's own colour was never set, so what is drawn is the tint itself.
    EXPECT_EQ(lateImage->drawColor(), button->colors.pressedColor);
}

TEST_F(EventSystemTest, EventsGoToTheFirstEnabledHandlerUpTheHierarchy) {
    // A label over the button catches the pointer; the button above it gets the click.
    auto* label = Box("Label", ok->gameObject(), 0, 0, 100, 50);
    label->AddComponent<Text>()->text = "OK";
    Press({150, 120});
    Release({150, 120});
    EXPECT_THAT(clicks, ElementsAre("Ok"));

    // Recorders on a grandparent and a parent: only the nearer one hears of it, and a disabled
    // one is passed over.
    auto* outer = Box("Outer", canvas, 0, 500, 200, 200);
    auto* inner = Box("Inner", outer, 0, 0, 200, 200);
    // The leaf catches the pointer but has no handler, so the search has to climb from it.
    ImageBox("Leaf", inner, 0, 0, 100, 100);
    Record(outer);
    auto* innerRecorder = Record(inner);
    Press({50, 550});
    Release({50, 550});
    EXPECT_THAT(Names(), ElementsAre("Inner.down", "Inner.up", "Inner.click"));
    received.clear();
    innerRecorder->SetEnabled(false);
    Press({50, 550});
    Release({50, 550});
    EXPECT_THAT(Names(), ElementsAre("Outer.down", "Outer.up", "Outer.click"));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    auto* area = ImageBox("Area", canvas, 0, 300, 540, 660);
    Record(area);
    Press({100, 400});
    MoveTo({105, 400});  // 5 px: still a press
    EXPECT_THAT(Names(), ElementsAre("Area.down"));
    // 12 pixels from the press point. Crossing the threshold sends the begin and the first drag in
    // the same move.
    MoveTo({112, 400});
    MoveTo({120, 395});
    // The release comes at a new position, so a last drag is sent before the up. The click still
    // follows because the same object handles both the press and the drag, and the end comes last.
    Release({130, 395});
    EXPECT_THAT(Names(), ElementsAre("Area.down", "Area.begin", "Area.drag", "Area.drag",
                                     "Area.drag", "Area.up", "Area.click", "Area.end"));
    struct Expect {
        glm::vec2 position, delta;
        bool dragging;
    };
    // Delta is measured from the previous pointer position, not from the last event sent: the
    // silent move to 105 counts, so the begin carries 112 - 105 = 7 and not 12. The events of the
    // release share one position and delta. The dragging flag stays set up to the end event.
    const Expect expected[] = {
        {{100, 400}, {0, 0}, false}, {{112, 400}, {7, 0}, true},  {{112, 400}, {7, 0}, true},
        {{120, 395}, {8, -5}, true}, {{130, 395}, {10, 0}, true}, {{130, 395}, {10, 0}, true},
        {{130, 395}, {10, 0}, true}, {{130, 395}, {10, 0}, true},
    };
    // Must stop here on a mismatch, as the loop indexes both lists by the same counter.
    ASSERT_EQ(received.size(), std::size(expected));
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(received[i].what);
        EXPECT_EQ(received[i].data.position, expected[i].position);
        EXPECT_EQ(received[i].data.delta, expected[i].delta);
        EXPECT_EQ(received[i].data.pressPosition, glm::vec2(100, 400));
        EXPECT_EQ(received[i].data.dragging, expected[i].dragging);
        // The object that would take a drag is already known at the press, before any drag begins.
        EXPECT_EQ(received[i].data.pointerDrag, area);
    }
    received.clear();
    Press({100, 400});
    Release({100, 400});
    EXPECT_THAT(Names(), ElementsAre("Area.down", "Area.up", "Area.click"));  // no drag at all
}

TEST_F(EventSystemTest, ThresholdIsADistanceInPixels) {
    Record(ImageBox("Area", canvas, 0, 300, 540, 660));
    struct Case {
        glm::vec2 to;
        bool begins;
    };
    // The limit is 10 pixels in a straight line and reaching it is enough: (7, 7) is 9.9 long and
    // stays a press, (6, 8) is exactly 10 and begins a drag. The last case shows that downward
    // counts as well.
    const Case cases[] = {{{109, 400}, false},
                          {{110, 400}, true},
                          {{107, 407}, false},
                          {{106, 408}, true},
                          {{100, 390}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.to.x << "," << k.to.y);
        received.clear();
        Press({100, 400});
        MoveTo(k.to);
        // Kept in a variable so that both iterators below belong to the same container.
        const auto names = Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), "Area.begin"), k.begins ? 1 : 0);
        // Ends the press, so that the next case doesn't start with the pointer still held.
        Release(k.to);
    }
}

TEST_F(EventSystemTest, DragTakenByAParentReleasesThePressedButton) {
    // A scrolling panel around the Ok button: dragging moves the panel, the button lets go.
    auto* list = Box("List", canvas, 0, 0, 540, 300);
    // With false the button keeps its local placement, and as the list starts at the canvas
    // corner, it stays at the same place on screen.
    ok->transform()->SetParent(list->transform(), false);
    Record(list);
    Press({150, 120});
    EXPECT_EQ(ok->currentState(), Selectable::State::Pressed);
    // 15 pixels up is past the threshold but still on the button, so it is the drag and not
    // leaving the button that cancels the click.
    MoveTo({150, 135});
    EXPECT_EQ(ok->currentState(), Selectable::State::Normal);
    Release({150, 135});
    EXPECT_THAT(clicks, IsEmpty());
    // There is no List.down or List.up: the button, being nearer, took the press, and the list
    // only takes the drag.
    EXPECT_THAT(Names(), ElementsAre("List.begin", "List.drag", "List.end"));
}

TEST_F(EventSystemTest, EventsArriveBeforeUpdateOfTheSameFrame) {
    // Notes the frame of the press and the frame of the first Update that finds it noted.
    struct Watcher : Behaviour, IPointerDownHandler {
        long downFrame = -1, updateFrameAfterDown = -1;
        void OnPointerDown(const PointerEventData&) override { downFrame = Time::frameCount(); }
        void Update() override {
            if (downFrame >= 0 && updateFrameAfterDown < 0)
                updateFrameAfterDown = Time::frameCount();
        }
    };
    auto* w = ImageBox("Watched", canvas, 0, 600, 100, 100)->AddComponent<Watcher>();
    Step();
    Press({50, 650});
    // Had the event come after Update, the second number would be one frame later.
    EXPECT_EQ(w->downFrame, w->updateFrameAfterDown);
}

TEST_F(EventSystemTest, AClickThatHidesItsPanelLeavesWhatLiesBelowToTheNextTap) {
    auto* below = ImageBox("Below", canvas, 0, 0, 540, 960);
    // Created after Below and just as large, so it covers it completely.
    auto* dialog = ImageBox("Dialog", canvas, 0, 0, 540, 960);
    // The button moves into the dialog and disappears with it when its own click hides the dialog.
    ok->transform()->SetParent(dialog->transform(), false);
    ok->onClick.AddListener([dialog] { dialog->SetActive(false); });
    Record(below);
    Press({150, 120});
    Release({150, 120});
    EXPECT_THAT(clicks, ElementsAre("Ok"));
    // The release that closed the dialog must not also reach what it uncovers. Below hears only of
    // the next tap, which begins and ends on it.
    EXPECT_THAT(Names(), IsEmpty());
    Press({150, 120});
    Release({150, 120});
    EXPECT_THAT(clicks, ElementsAre("Ok"));
    EXPECT_THAT(Names(), ElementsAre("Below.down", "Below.up", "Below.click"));
}

TEST_F(EventSystemTest, OnlyOneEventSystemHandlesThePointer) {
    GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_TRUE(log().Contains("two event systems"));
    Press({150, 120});
    Release({150, 120});
    // A single entry shows that the second system didn't handle the same tap again.
    EXPECT_THAT(clicks, ElementsAre("Ok"));
    // When the first goes, the second takes over.
    Destroy(GameObject::Find("EventSystem"));
    Press({150, 120});
    Release({150, 120});
    EXPECT_THAT(clicks, ElementsAre("Ok", "Ok"));
}

TEST_F(EventSystemTest, PointerOverUiIsReported) {
    // No button is held: a plain move is enough to update the answer.
    MoveTo({150, 120});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // This point lies in the gap between the buttons, which end at 200 and begin at 300, and the
    // canvas itself doesn't count as something hit.
    MoveTo({250, 120});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
