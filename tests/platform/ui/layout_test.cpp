#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public ui_testing::UiTest {};

// Every preset at two screens: the reference portrait (scale 1) and a wider one at scale 2, so
// that an anchor taken from the wrong edge or a size or offset left unscaled shows. One rect is
// placed again and again, so a preset that leaves part of the last one behind shows too.
TEST_F(LayoutTest, PresetsPinOrStretchAtTheirEdges) {
    struct Case {
        Anchor anchor;
        glm::vec2 size, offset;
        Rect at540x960, at1080x1440;
    };
    const glm::vec2 box{100, 60}, off{10, 20};
    const Case cases[] = {
        {Anchor::TopLeft, box, off, {10, 920, 100, 60}, {20, 1360, 200, 120}},
        {Anchor::Top, box, off, {230, 920, 100, 60}, {460, 1360, 200, 120}},
        {Anchor::TopRight, box, off, {450, 920, 100, 60}, {900, 1360, 200, 120}},
        {Anchor::Left, box, off, {10, 470, 100, 60}, {20, 700, 200, 120}},
        {Anchor::Center, box, off, {230, 470, 100, 60}, {460, 700, 200, 120}},
        {Anchor::Right, box, off, {450, 470, 100, 60}, {900, 700, 200, 120}},
        {Anchor::BottomLeft, box, off, {10, 20, 100, 60}, {20, 40, 200, 120}},
        {Anchor::Bottom, box, off, {230, 20, 100, 60}, {460, 40, 200, 120}},
        {Anchor::BottomRight, box, off, {450, 20, 100, 60}, {900, 40, 200, 120}},
        // Stretched across: 20 units short of each side.
        {Anchor::TopStretch, {-40, 60}, {0, 20}, {20, 920, 500, 60}, {40, 1360, 1000, 120}},
        {Anchor::MiddleStretch, {-40, 60}, {0, 20}, {20, 470, 500, 60}, {40, 700, 1000, 120}},
        {Anchor::BottomStretch, {-40, 60}, {0, 20}, {20, 20, 500, 60}, {40, 40, 1000, 120}},
        // Stretched up and down.
        {Anchor::LeftStretch, {100, -40}, {10, 0}, {10, 20, 100, 920}, {20, 40, 200, 1360}},
        {Anchor::CenterStretch, {100, -40}, {10, 0}, {230, 20, 100, 920}, {460, 40, 200, 1360}},
        {Anchor::RightStretch, {100, -40}, {10, 0}, {450, 20, 100, 920}, {900, 40, 200, 1360}},
        {Anchor::Stretch, {-40, -60}, {10, 20}, {30, 50, 500, 900}, {60, 100, 1000, 1320}},
    };
    auto* rect = GameObject::Create("Widget", canvas->transform())->AddComponent<UIRect>();
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1440}}) {
        Screen::SetResolution(width, height);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "preset " << static_cast<int>(k.anchor) << " at "
                                            << width << "x" << height);
            rect->Place(k.anchor, k.size, k.offset);
            EXPECT_EQ(rect->ScreenRect(), width == 540 ? k.at540x960 : k.at1080x1440);
        }
    }
}

TEST_F(LayoutTest, InsetLeavesEachMarginInsideTheParent) {
    Screen::SetResolution(1080, 1440);                     // scale 2: margins are canvas units
    auto* panel = Box("Panel", canvas, 20, 30, 300, 200);  // pixels (40, 60, 600, 400)
    auto* inner = GameObject::Create("Inner", panel->transform())->AddComponent<UIRect>();
    inner->Place(Inset({10, 20, 30, 40}));
    EXPECT_EQ(inner->ScreenRect(), (Rect{60, 100, 600 - 80, 400 - 120}));
    inner->Place(Inset(0));
    EXPECT_EQ(inner->ScreenRect(), (Rect{40, 60, 600, 400}));
}

}  // namespace
