/*
 * Checks how queued pointer events become the mouse and touch state that Input reports for a
 * frame. Events go in through FeedPointer and take effect in the next Step, which applies at most
 * one change between pressed and released and leaves what follows it queued for later frames. The
 * mouse and touch queries describe the same pointer. The last test runs two engines in turn to
 * show that neither the state nor queued events carry over.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;
using testing::HasSubstr;

namespace {

class InputTest : public testing_support::EngineTest {};

// What to feed, then the state expected after a single Step. Rows run in order on one engine, so
// each builds on the position, button state and queue left by the rows before it; moving or
// inserting one can change what later rows should expect.
struct Frame {
    std::vector<PointerEvent> fed;  // before the frame
    bool down, held, up;
    int touches;
    TouchPhase phase;  // when touches is 1
    // touchDelta is the movement since the previous frame, not since the last event: from (10,
    // 20), moves to (12, 20) and (15, 20) in one frame give (5, 0).
    glm::vec2 position, touchDelta;
};

constexpr auto D = PointerEventType::Down;
constexpr auto M = PointerEventType::Move;
constexpr auto U = PointerEventType::Up;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Still = TouchPhase::Stationary;
constexpr auto Ended = TouchPhase::Ended;

TEST_F(InputTest, EveryPressAndReleaseGetsAFrameOfItsOwn) {
    // The row that feeds five events needs three frames: down at (4, 4), then up at (6, 6) with a
    // delta of (2, 2), then down at (7, 7). The two rows after it feed nothing and only drain the
    // queue.
    const Frame frames[] = {
        {{}, false, false, false, 0, Began, {0, 0}, {0, 0}},
        {{{M, {5, 5}}}, false, false, false, 0, Began, {5, 5}, {0, 0}},  // hovering
        {{{D, {10, 20}}}, true, true, false, 1, Began, {10, 20}, {0, 0}},
        {{}, false, true, false, 1, Still, {10, 20}, {0, 0}},
        {{{M, {12, 20}}, {M, {15, 20}}}, false, true, false, 1, Moved, {15, 20}, {5, 0}},
        {{{U, {15, 25}}}, false, false, true, 1, Ended, {15, 25}, {0, 5}},
        {{}, false, false, false, 0, Began, {15, 25}, {0, 0}},  // the position stays
        // Down and up within one frame: a down frame, then an up frame.
        {{{D, {1, 1}}, {U, {2, 2}}}, true, true, false, 1, Began, {1, 1}, {0, 0}},
        {{}, false, false, true, 1, Ended, {2, 2}, {1, 1}},
        {{}, false, false, false, 0, Began, {2, 2}, {0, 0}},
        // Moves before a press apply with it; what follows the press waits.
        {{{M, {3, 3}}, {D, {4, 4}}, {M, {5, 5}}, {U, {6, 6}}, {D, {7, 7}}},
         true,
         true,
         false,
         1,
         Began,
         {4, 4},
         {0, 0}},
        {{}, false, false, true, 1, Ended, {6, 6}, {2, 2}},
        {{}, true, true, false, 1, Began, {7, 7}, {0, 0}},
        // A second down while pressed, and an up while released, only move.
        {{{D, {8, 8}}}, false, true, false, 1, Moved, {8, 8}, {1, 1}},
        {{{U, {9, 9}}}, false, false, true, 1, Ended, {9, 9}, {1, 1}},
        {{{U, {10, 10}}}, false, false, false, 0, Began, {10, 10}, {0, 0}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(n++));
        for (const PointerEvent& e : f.fed) Input::FeedPointer(e);
        Step();
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        EXPECT_EQ(Input::mousePosition(), f.position);
        // Fatal on a mismatch, because GetTouch(0) below needs a touch. In rows without one, the
        // phase and delta are fillers that are not compared.
        ASSERT_EQ(Input::touchCount(), f.touches);
        if (f.touches == 1) {
            const Touch t = Input::GetTouch(0);
            EXPECT_EQ(t.phase, f.phase);
            EXPECT_EQ(t.position, f.position);
            EXPECT_EQ(t.deltaPosition, f.touchDelta);
        }
    }
}

TEST_F(InputTest, OnlyThePrimaryButtonExists) {
    Input::FeedPointer({D, {1, 1}});
    Step();
    for (int button : {1, 2, -1}) {
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
    }
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(0, 0));
    EXPECT_TRUE(log().Contains("GetTouch(1) is out of range"));
}

TEST_F(InputTest, FedEventsWaitForTheNextInputPhase) {
    struct Probe : Behaviour {
        std::vector<bool> heldInUpdate;
        void Update() override {
            heldInUpdate.push_back(Input::GetMouseButton(0));
            // Feeds only in the first Update. That frame has already read its input, so the press
            // shows in the second.
            if (heldInUpdate.size() == 1) Input::FeedPointer({D, {1, 1}});
        }
    };
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    Step(2);
    EXPECT_EQ(probe->heldInUpdate, (std::vector<bool>{false, true}));
}

TEST(InputEngineTest, ANewEngineStartsWithAReleasedPointer) {
    {
        // The inner scope destroys this engine before the next one is made.
        Engine first;
        Input::FeedPointer({D, {3, 4}});
        first.Step(1.0 / 60);
        ASSERT_TRUE(Input::GetMouseButton(0));
        Input::FeedPointer({U, {3, 4}});  // never applied: the engine ends first
    }
    Engine second;
    // Read before the first Step, so a held button left by the first engine would show here; the
    // checks after the Step would show a leftover release.
    EXPECT_FALSE(Input::GetMouseButton(0));
    second.Step(1.0 / 60);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
