/*
 * Steps the engine at chosen frame lengths and checks the rate the counter reports and writes into
 * the text on the same object. Switching the counter off, or disabling it or its object, must hide
 * that text too.
 */
#include "platform/render/frame_rate_counter.h"

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class FrameRateCounterTest : public testing_support::EngineTest {
  protected:
    GameObject* object = GameObject::Create("Fps");
    ui::Text* text = object->AddComponent<ui::Text>();
    FrameRateCounter* counter = object->AddComponent<FrameRateCounter>();
};

TEST_F(FrameRateCounterTest, ShowsTheRateOfRealFramesOverEachInterval) {
    StepSeconds(0.5, 1.0 / 60);
    EXPECT_NEAR(counter->framesPerSecond(), 60.f, 0.5f);
    EXPECT_EQ(text->text, "60 FPS (16.7 ms)");
    // Game time running slow does not change the real frame rate.
    Time::SetTimeScale(0.25f);
    // Real frames last 1/30 s, but game time advances only 1/120 s in each. Counting game time
    // would read 120 instead of 30.
    StepSeconds(0.6, 1.0 / 30);
    EXPECT_NEAR(counter->framesPerSecond(), 30.f, 0.5f);
    EXPECT_EQ(text->text, "30 FPS (33.3 ms)");
}

TEST_F(FrameRateCounterTest, OffAndDisabledHideTheTextAndNormalBringsItBack) {
    EXPECT_TRUE(text->enabled());
    counter->SetMode(FrameRateCounter::Mode::Off);
    EXPECT_FALSE(text->enabled());
    // Kept so that a second of stepping can be shown to leave the text untouched.
    const std::string shown = text->text;
    StepSeconds(1);
    EXPECT_EQ(text->text, shown) << "an off counter does not keep counting";
    counter->SetMode(FrameRateCounter::Mode::Normal);
    EXPECT_TRUE(text->enabled());
    counter->SetEnabled(false);
    EXPECT_FALSE(text->enabled());
    counter->SetEnabled(true);
    EXPECT_TRUE(text->enabled());
    object->SetActive(false);
    EXPECT_FALSE(text->enabled());
}

}  // namespace
