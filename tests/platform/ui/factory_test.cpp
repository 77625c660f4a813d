/*
 * Builds widgets with the UI factory functions on the fixture's canvas and checks where their
 * parts land on screen, which style values reach them and which parts take the pointer. Tests that
 * use the pointer register a listener first, then press and release at screen points, one frame
 * per event, and compare what the listener recorded. The canvas is 540 x 960 with one unit per
 * pixel, so the expected rectangles follow directly from anchor, size and offset.
 */
#include <gmock/gmock.h>

#include <vector>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using testing::ElementsAre;

namespace {

class FactoryTest : public ui_testing::UiTest {
  protected:
    // Press and Release each run a frame, so one click takes two frames and its effects can be
    // checked as soon as this returns.
    void Click(glm::vec2 p) {
        Press(p);
        Release(p);
    }
};

TEST_F(FactoryTest, ButtonClicksThroughItsLabelAndStyleReachesTheWidgets) {
    ButtonWidget play = CreateButton(canvas, "Play", {Anchor::Bottom, {200, 80}, {0, 100}},
                                     {.sprite = "UI/Button",
                                      .color = {0, 1, 0, 1},
                                      .border = {40, 48, 40, 40},
                                      .borderScale = 0.5f},
                                     "PLAY", {.fontSize = 36, .fontStyle = FontStyle::Bold});
    int clicks = 0;
    play.button->onClick.AddListener([&] { ++clicks; });

    // Centred on the bottom edge: x is (540 - 200) / 2 = 170 and y is the offset of 100.
    EXPECT_EQ(play.background->ScreenRect(), (Rect{170, 100, 200, 80}));
    EXPECT_EQ(play.background->type, ui::Image::Type::Sliced);
    EXPECT_EQ(play.background->border, (Insets{40, 48, 40, 40}));
    EXPECT_EQ(play.label->text, "PLAY");
    EXPECT_EQ(play.label->fontStyle, FontStyle::Bold);
    EXPECT_EQ(play.label->ScreenRect(), play.background->ScreenRect());
    Click({270, 140});  // on the label, which covers the whole button
    Click({100, 140});  // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(FactoryTest, LabelsAndImagesLetThePointerThroughPanelsDoNot) {
    // Three buttons, each covered by a widget laid over it later (on top).
    std::vector<int> clicked;
    // The buttons span x 0 to 100, 150 to 250 and 300 to 400. The listener copies i, which is gone
    // once this call returns, but refers to the vector, which outlives the clicks.
    auto button = [&](int i) {
        auto w = CreateButton(canvas, "B" + std::to_string(i),
                              {Anchor::BottomLeft, {100, 100}, {i * 150.f, 0}}, {}, "");
        w.button->onClick.AddListener([&clicked, i] { clicked.push_back(i); });
    };
    for (int i = 0; i < 3; ++i) button(i);
    const Layout over0{Anchor::BottomLeft, {100, 100}, {0, 0}};
    const Layout over1{Anchor::BottomLeft, {100, 100}, {150, 0}};
    const Layout over2{Anchor::BottomLeft, {100, 100}, {300, 0}};
    CreateLabel(canvas, "Caption", over0, "over the first");
    CreateImage(canvas, "Decoration", over1, {.color = {1, 1, 1, 0.5f}});
    CreatePanel(canvas, "Dialog", over2);
    // One click in the middle of each button. The third lands on the panel, which keeps it, so 2
    // is missing from the list.
    for (float x : {50.f, 200.f, 350.f}) Click({x, 50});
    EXPECT_THAT(clicked, ElementsAre(0, 1));
}

TEST_F(FactoryTest, IconButtonCentresItsIcon) {
    ButtonWidget pause = CreateIconButton(canvas, "Pause", {Anchor::TopLeft, {96, 96}, {24, -24}},
                                          {}, {.sprite = "UI/Icons/Pause"}, {56, 56});
    EXPECT_EQ(pause.label, nullptr);
    EXPECT_EQ(pause.icon->sprite, "UI/Icons/Pause");
    // The button's left edge is at 24 and its bottom at 960 - 24 - 96 = 840. The icon leaves (96 -
    // 56) / 2 = 20 on each side.
    EXPECT_EQ(pause.icon->ScreenRect(), (Rect{24 + 20, 960 - 24 - 96 + 20, 56, 56}));
    EXPECT_FALSE(pause.icon->raycastTarget);
}

TEST_F(FactoryTest, SliderFollowsThePointerAndKeepsFillAndKnobAtTheValue) {
    // A 400 x 60 slider from x 70 to 470; its track is 16 high across the middle.
    SliderWidget volume = CreateSlider(canvas, "Music", {Anchor::Center, {400, 60}},
                                       {.minValue = 0, .maxValue = 10, .value = 5});
    std::vector<float> values;
    volume.slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    EXPECT_EQ(volume.slider->value(), 5.f);
    EXPECT_EQ(volume.track->ScreenRect(), (Rect{70, 472, 400, 16}));
    // Value 5 is half of the range, so the fill is 200 of 400 wide and the 40-wide knob is centred
    // on x 270.
    EXPECT_EQ(volume.fill->ScreenRect(), (Rect{70, 472, 200, 16}));
    EXPECT_EQ(volume.handle->ScreenRect(), (Rect{250, 460, 40, 40}));

    // Pressed above the thin track but inside the slider, then dragged along.
    Press({170, 500});
    MoveTo({370, 450});
    Release({370, 450});
    // x 170 is 100 of 400 along, a quarter of the range, hence 2.5; x 370 gives 7.5. The release
    // at the same point adds no third value.
    EXPECT_THAT(values, ElementsAre(2.5f, 7.5f));
    EXPECT_EQ(volume.fill->ScreenRect(), (Rect{70, 472, 300, 16}));
    EXPECT_EQ(volume.handle->ScreenRect().center(), glm::vec2(370, 480));
    EXPECT_EQ(volume.handle->tint, volume.slider->colors.normalColor) << "knob still pressed";
}

TEST_F(FactoryTest, ToggleFlipsAndShowsItsCheckWhileOn) {
    ToggleWidget sound = CreateToggle(canvas, "Sound", {Anchor::Center, {80, 80}},
                                      {.checkInset = 10, .isOn = false});
    std::vector<bool> values;
    sound.toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    EXPECT_FALSE(sound.toggle->isOn());
    EXPECT_FALSE(sound.check->enabled());
    // The toggle starts at (230, 440) and is 80 square; an inset of 10 on each side leaves 60.
    EXPECT_EQ(sound.check->ScreenRect(), (Rect{240, 450, 60, 60}));
    Click({270, 480});  // on the check's area: it does not take the pointer from the toggle
    EXPECT_TRUE(sound.check->enabled());
    Click({270, 480});
    EXPECT_THAT(values, ElementsAre(true, false));
    EXPECT_FALSE(sound.check->enabled());
}

}  // namespace
