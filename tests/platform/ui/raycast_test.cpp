/*
 * Checks which UI object lies under a screen point. The fixture builds four overlapping image
 * boxes; each table case changes that scene and then asks for the top object at a point all four
 * share, so the answer shows what the change hid, uncovered or added. A separate test probes
 * points at and beyond the edges and the order of the full hit list.
 */
#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using testing::ElementsAre;

namespace {

// Background over the screen; Panel (100..400) holding A (100..300) and, overlapping it and
// created later, B (200..400). (250, 250) lies in all four.
class RaycastTest : public ui_testing::UiTest {
  public:
    // Creation order matters: of two siblings, the later one is on top. A and B are placed from
    // the panel's corner, so B's (100, 100) is (200, 200) on screen.
    RaycastTest() {
        background = ImageBox("Background", canvas, 0, 0, 540, 960);
        panel = ImageBox("Panel", canvas, 100, 100, 300, 300);
        a = ImageBox("A", panel, 0, 0, 200, 200);
        b = ImageBox("B", panel, 100, 100, 200, 200);
    }
    // Gives a miss a name too, so a table case can expect "nothing" without handling null.
    static std::string NameAt(glm::vec2 p) {
        GameObject* hit = RaycastUI(p);
        return hit ? hit->name() : "nothing";
    }
    GameObject *background, *panel, *a, *b;
};

struct HitCase {
    const char* name;
    std::function<void(RaycastTest&)> change;
    const char* expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case prints its name instead
// of raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class TopMostTest : public RaycastTest, public testing::WithParamInterface<HitCase> {};

TEST_P(TopMostTest, PicksTheTopMostTargetThatCanBeHit) {
    // No frame runs between the change and the raycast, so a deactivated, disabled or destroyed
    // object has to stop being hit at once.
    GetParam().change(*this);
    EXPECT_EQ(NameAt({250, 250}), GetParam().expected);
}

const HitCase kHitCases[] = {
    {"LaterSiblingOnTop", [](RaycastTest&) {}, "B"},
    {"InactiveObject", [](RaycastTest& t) { t.b->SetActive(false); }, "A"},
    {"DisabledImage", [](RaycastTest& t) { t.b->GetComponent<ui::Image>()->SetEnabled(false); },
     "A"},
    {"NotARaycastTarget",
     [](RaycastTest& t) { t.b->GetComponent<ui::Image>()->raycastTarget = false; }, "A"},
    {"InactiveParentHidesChildren", [](RaycastTest& t) { t.panel->SetActive(false); },
     "Background"},
    {"DisabledNestedCanvasHidesSubtree",
     [](RaycastTest& t) { t.panel->AddComponent<Canvas>()->SetEnabled(false); }, "Background"},
    {"EnabledNestedCanvasIsAContainer", [](RaycastTest& t) { t.panel->AddComponent<Canvas>(); },
     "B"},
    {"ButtonWithNothingDrawnIsATarget",
     [](RaycastTest& t) { t.Box("Bare", t.b, 0, 0, 100, 100)->AddComponent<Button>(); }, "Bare"},
    {"ButtonWhoseGraphicIsNoTargetIsNot",
     [](RaycastTest& t) {
         // Covers (200, 200) to (300, 300), so it would win over B at (250, 250) if the button
         // made it a target. The image's flag decides, and the hit falls to B.
         auto* o = t.ImageBox("Dim", t.b, 0, 0, 100, 100);
         o->AddComponent<Button>();
         o->GetComponent<ui::Image>()->raycastTarget = false;
     },
     "B"},
    {"LaterCanvasOfSameOrderOnTop",
     [](RaycastTest& t) {
         auto* c = GameObject::Create("Top");
         c->AddComponent<Canvas>();
         t.ImageBox("Cover", c, 0, 0, 540, 960);
     },
     "Cover"},
    {"LowerSortingOrderBelowEvenWhenLater",
     [](RaycastTest& t) {
         // Created after the fixture's canvas and covering the whole screen, so only its lower
         // sortingOrder keeps it beneath.
         auto* c = GameObject::Create("Below");
         c->AddComponent<Canvas>()->sortingOrder = -1;
         t.ImageBox("Cover", c, 0, 0, 540, 960);
     },
     "B"},
    {"DisabledCanvas", [](RaycastTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); },
     "nothing"},
    {"DestroyedObject", [](RaycastTest& t) { Destroy(t.b); }, "A"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TopMostTest, testing::ValuesIn(kHitCases),
                         [](const testing::TestParamInfo<HitCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(info.param.name);
                         });

TEST_F(RaycastTest, HitsOnlyInsideRectanglesAndListsTopMostFirst) {
    EXPECT_EQ(NameAt({150, 150}), "A");
    EXPECT_EQ(NameAt({350, 120}), "Panel");  // inside the panel, outside A and B
    EXPECT_EQ(NameAt({399.5f, 399.5f}), "B");
    // A box includes its left edge but not its right: x 400 is outside both B and the panel, while
    // 399.5 is still inside.
    EXPECT_EQ(NameAt({400, 250}), "Background");  // right edges are outside
    EXPECT_EQ(NameAt({-1, 10}), "nothing");
    std::vector<std::string> all;
    for (GameObject* o : RaycastAllUI({250, 250})) all.push_back(o->name());
    EXPECT_THAT(all, ElementsAre("B", "A", "Panel", "Background"));
}

}  // namespace
