/*
 * Drives the slider, the toggle and the image's fill amount through a UI canvas and checks what
 * they report back. The slider and toggle fixtures build one widget by hand and subscribe a
 * listener that appends every notified value to `values`. Tests then either call setters or send
 * Press, MoveTo and Release at canvas positions, and compare the widget's state with that list.
 * Since the list keeps order and repeats, a missing, doubled or unwanted event shows up as well as
 * a wrong value.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SliderTest : public ui_testing::UiTest {
  protected:
    // The track covers (100..300, 100..120).
    SliderTest() {
        auto* o = ImageBox("Slider", canvas, 100, 100, 200, 20);
        slider = o->AddComponent<Slider>();
        // The fill has no size of its own; the slider shows its value by moving the anchors of
        // this rect, which the drag test reads.
        auto* fill = Box("Fill", o, 0, 0, 0, 0);
        slider->fillRect.Reset(fill->GetComponent<UIRect>());
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider;
    std::vector<float> values;
};

TEST_F(SliderTest, ValueIsKeptInRangeAndRounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // The less obvious rows: -2.5 becomes -3, so halves round away from zero; a range given as
    // 10..0 still accepts 5 and limits 20 to 10; NaN, which compares false with everything, ends
    // at the minimum, 2.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},    {0, 1, false, -1, 0},
        {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4}, {0, 10, true, 11, 10},
        {-5, 5, true, -2.5f, -3},    {10, 0, false, 5, 5},   {10, 0, false, 20, 10},
        {2, 8, false, nan, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.min << ".." << k.max << (k.whole ? " whole " : " ") << k.set);
        // Rounding goes off and the range is opened wide first, so that limits left by the
        // previous row cannot alter how this one is set up.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-100);
        slider->SetMaxValue(100);
        slider->SetMinValue(k.min);
        slider->SetMaxValue(k.max);
        slider->SetWholeNumbers(k.whole);
        slider->SetValue(k.set);
        EXPECT_EQ(slider->value(), k.expected);
    }
}

TEST_F(SliderTest, NotifiesOnlyRealChanges) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(2);
    slider->SetValue(3);  // clamps to the 1 it already has
    EXPECT_THAT(values, ElementsAre(0.5f, 1.f));
    values.clear();
    // The silent setter still stores 0.2, so the smaller maximum below has something to clamp and
    // must notify by itself.
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_THAT(values, IsEmpty());
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    slider->SetMaxValue(0.1f);  // the range moves under the value
    EXPECT_THAT(values, ElementsAre(0.1f));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetTheValue) {
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    // The track is 200 wide from x = 100, so 150 gives 50 / 200 = 25 of 100 and 154 gives 27. Only
    // x counts, and positions past the end stay at the maximum.
    Press({150, 110});
    MoveTo({154, 112});  // follows the first pixels: no drag threshold on a slider
    MoveTo({400, 300});  // past the end, off the track
    Release({400, 300});
    EXPECT_THAT(values, ElementsAre(25.f, 27.f, 100.f));
    EXPECT_EQ(slider->fillRect->anchorMax, glm::vec2(1.f, 1.f));

    slider->direction = Slider::Direction::RightToLeft;
    // x = 250 is three quarters along from the left, hence one quarter from the right: value 25,
    // with the fill spanning anchors 0.75 to 1.
    Press({250, 110});
    Release({250, 110});
    EXPECT_EQ(slider->value(), 25.f);
    EXPECT_EQ(slider->fillRect->anchorMin, glm::vec2(0.75f, 0.f));
    EXPECT_EQ(slider->fillRect->anchorMax, glm::vec2(1.f, 1.f));

    values.clear();
    slider->SetInteractable(false);
    Press({150, 110});
    MoveTo({200, 110});
    Release({200, 110});
    EXPECT_THAT(values, IsEmpty());
}

class ToggleTest : public ui_testing::UiTest {
  protected:
    ToggleTest() {
        auto* o = ImageBox("Toggle", canvas, 0, 0, 50, 50);
        toggle = o->AddComponent<Toggle>();
        check = ImageBox("Check", o, 10, 10, 30, 30)->GetComponent<ui::Image>();
        // The check mark covers the point Tap uses, so it is taken out of hit testing and the
        // toggle's own image receives the press.
        check->raycastTarget = false;
        toggle->graphic.Reset(check);
        toggle->onValueChanged.AddListener([this](bool v) { values.push_back(v); });
    }
    void Tap() {
        Press({25, 25});
        Release({25, 25});
    }
    Toggle* toggle;
    ui::Image* check;
    std::vector<bool> values;
};

TEST_F(ToggleTest, ClicksFlipTheValueAndTheCheckMark) {
    ASSERT_TRUE(toggle->isOn());
    Tap();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Tap();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_THAT(values, ElementsAre(false, true));

    toggle->SetIsOn(true);  // unchanged: no event
    // The silent change hides the check mark but adds no event, which leaves the next
    // SetIsOn(true) a real change and the third entry.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(true);
    EXPECT_THAT(values, ElementsAre(false, true, true));

    toggle->SetInteractable(false);
    Tap();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(ToggleTest, ACheckMarkCanBeTappedThrough) {
    check->raycastTarget = true;  // the toggle above it still takes the click
    Tap();
    EXPECT_FALSE(toggle->isOn());
    Tap();  // the check mark is now off and not hit; the background is
    EXPECT_TRUE(toggle->isOn());
}

class ImageTest : public ui_testing::UiTest {};

TEST_F(ImageTest, FillAmountStaysAFraction) {
    auto* image = ImageBox("Bar", canvas, 0, 0, 100, 10)->GetComponent<ui::Image>();
    EXPECT_EQ(image->fillAmount(), 1.f);
    const struct {
        float set, expected;
    } cases[] = {
        {0.4f, 0.4f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& k : cases) {
        image->SetFillAmount(k.set);
        EXPECT_EQ(image->fillAmount(), k.expected) << k.set;
    }
}

}  // namespace
