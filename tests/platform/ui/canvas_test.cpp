/*
 * Checks how a canvas turns its own units into screen pixels and in which order its graphics are
 * drawn. The screen size and the match setting give a scale factor, anchors and offsets place a
 * rectangle within its parent, and the scale then takes the result to pixels. The tests read
 * scale, rectangles and draw list straight after a change, without stepping a frame, so these
 * values must be current on each call.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using testing::ElementsAre;

namespace {

class CanvasTest : public ui_testing::UiTest {};

TEST_F(CanvasTest, ScaleFollowsTheScreenAsMatchSays) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The reference size is 540 x 960, where the scale is 1. For 1080 x 960 at match 0.5 the width
    // ratio is 2 and the height ratio 1; their logarithms to base 2 are 1 and 0, the middle is
    // 0.5, and 2^0.5 gives 1.414. For 270 x 1920 they are -1 and 1, which cancel out to a scale of
    // 1.
    const Case cases[] = {
        {540, 960, 0.f, 1.f},
        {1080, 1920, 0.f, 2.f},
        {1080, 960, 0.f, 2.f},              // wider only: width decides
        {1080, 960, 1.f, 1.f},              // height decides
        {1080, 960, 0.5f, std::sqrt(2.f)},  // blended in log space, not 1.5
        {270, 1920, 0.5f, 1.f},             // half as wide, twice as tall
        {1080, 1920, 7.f, 2.f},             // match is kept in 0..1
    };
    auto* c = canvas->GetComponent<Canvas>();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " match " +
                     std::to_string(k.match));
        Screen::SetResolution(k.width, k.height);
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5);
        // The canvas rectangle is in pixels and always the full screen, whatever the scale.
        EXPECT_EQ(c->pixelRect(), (Rect{0, 0, float(k.width), float(k.height)}));
    }
}

TEST_F(CanvasTest, PlacementIsScaledIntoScreenPixels) {
    Screen::SetResolution(1080, 1920);  // scale 2
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // Take the top right case: the anchor is at (540, 960) in canvas units, the position moves the
    // pivot to (520, 930), and a size of 100 x 50 hung from its top right corner starts at (420,
    // 880). Doubled, that is (840, 1760, 200, 100). In the stretched case the size is added to the
    // anchors' span, so -20 makes the width 540 - 20 = 520, or 1040 pixels.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {440, 860, 200, 200}},
        {"pinned top right", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {840, 1760, 200, 100}},
        {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {20, 40, 1040, 1840}},
        {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 80}, {0, 20, 1080, 160}},
        {"corner pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {20, 40, 60, 80}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* o = GameObject::Create(k.what, canvas->transform());
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = k.anchorMin;
        r->anchorMax = k.anchorMax;
        r->pivot = k.pivot;
        r->anchoredPosition = k.position;
        r->sizeDelta = k.size;
        EXPECT_EQ(r->ScreenRect(), k.expected);
    }
}

TEST_F(CanvasTest, ChildrenArePlacedInTheirParentsRectangle) {
    Screen::SetResolution(1080, 1920);
    auto* panel = Box("Panel", canvas, 100, 200, 300, 400);         // pixels (200, 400, 600, 800)
    auto* group = GameObject::Create("Group", panel->transform());  // no UIRect: the panel's
    auto* fill = GameObject::Create("Fill", group->transform());
    fill->AddComponent<UIRect>()->StretchToParent();
    auto* corner = Box("Corner", group, 10, 10, 20, 20);
    EXPECT_EQ(ScreenRectOf(group), (Rect{200, 400, 600, 800}));
    EXPECT_EQ(ScreenRectOf(fill), (Rect{200, 400, 600, 800}));
    // Offsets add up in canvas units before scaling: (100 + 10) * 2 = 220 and (200 + 10) * 2 =
    // 420.
    EXPECT_EQ(ScreenRectOf(corner), (Rect{220, 420, 40, 40}));
    EXPECT_FLOAT_EQ(ScaleFactorOf(corner), 2.f);
}

TEST_F(CanvasTest, AWidgetIsHitWhereItIsPlacedAtAnotherScreenSize) {
    Screen::SetResolution(1080, 1920);
    auto* button = ImageBox("Button", canvas, 200, 400, 100, 50)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press({420, 820});  // canvas units (210, 410): inside on this screen only
    Release({420, 820});
    Press({590, 890});  // canvas (295, 445): inside in pixels (400..600, 800..900)
    Release({590, 890});
    Press({300, 450});  // the unscaled place: outside now
    Release({300, 450});
    EXPECT_EQ(clicks, 2);
}

TEST_F(CanvasTest, DrawListFollowsCanvasOrderThenHierarchy) {
    auto* overlay = GameObject::Create("Overlay");
    // A higher sorting order is drawn later and so on top, although this canvas is filled first.
    overlay->AddComponent<Canvas>()->sortingOrder = 1;
    ImageBox("Fade", overlay, 0, 0, 540, 960);
    auto* panel = ImageBox("Panel", canvas, 0, 0, 200, 200);
    panel->AddComponent<Text>()->text = "title";
    ImageBox("First", panel, 0, 0, 10, 10);
    ImageBox("Hidden", panel, 0, 0, 10, 10)->SetActive(false);
    // Hidden is an inactive object and Off an active one with a disabled graphic; both must be
    // missing from the list.
    ImageBox("Off", panel, 0, 0, 10, 10)->GetComponent<ui::Image>()->SetEnabled(false);
    ImageBox("Last", panel, 0, 0, 10, 10);
    auto* under = GameObject::Create("Under");
    under->AddComponent<Canvas>()->sortingOrder = -1;
    ImageBox("Back", under, 0, 0, 540, 960);

    std::vector<std::string> order;
    // Panel carries two graphics under one name, so text gets a suffix to tell them apart.
    for (const DrawItem& item : CollectDrawList())
        order.push_back(item.graphic->name() + (dynamic_cast<Text*>(item.graphic) ? "/text" : ""));
    // Within a canvas a parent comes before its children, graphics on one object keep the order
    // they were added in, and siblings follow in order of creation.
    EXPECT_THAT(order, ElementsAre("Back", "Panel", "Panel/text", "First", "Last", "Fade"));

    // Switching off the canvas component alone takes its whole contents out of the list.
    overlay->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(CollectDrawList().back().graphic->name(), "Last");
}

}  // namespace
