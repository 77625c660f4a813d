#include <gtest/gtest.h>

#include "platform/render/window.h"

using engine::render::FitToDisplay;

namespace {

TEST(WindowFitTest, AWindowTooLargeForTheDisplayKeepsItsShapeAndFits) {
    struct Case {
        int w, h, displayW, displayH, wantW, wantH;
    };
    const Case cases[] = {
        {540, 960, 1920, 1080, 540, 960},  // fits as asked
        {540, 960, 960, 540, 303, 540},    // a portrait phone frame on a landscape screen
        {960, 540, 540, 960, 540, 303},    // and the other way round
        {960, 540, 960, 540, 960, 540},    // exactly
        {540, 960, 500, 2000, 500, 888},   // too wide only
        {540, 960, 0, 0, 540, 960},        // a display of unknown size
    };
    for (const Case& c : cases) {
        const auto got = FitToDisplay(c.w, c.h, c.displayW, c.displayH);
        EXPECT_EQ(got.width, c.wantW)
            << c.w << "x" << c.h << " on " << c.displayW << "x" << c.displayH;
        EXPECT_EQ(got.height, c.wantH)
            << c.w << "x" << c.h << " on " << c.displayW << "x" << c.displayH;
        EXPECT_LE(got.width, c.displayW > 0 ? c.displayW : got.width);
        EXPECT_LE(got.height, c.displayH > 0 ? c.displayH : got.height);
    }
}

}  // namespace
