/*
 * Checks that pixels read back bottom row first become an image stored top row first, and that a
 * buffer too short for its size gives an empty image.
 */
#include "platform/render/screenshot.h"

#include <gtest/gtest.h>

using namespace engine::render;

namespace {

TEST(ScreenshotTest, BottomUpRowsBecomeTopRowFirst) {
    // Three rows of two pixels, read back bottom row first: row value = GL row index.
    const int w = 2, h = 3;
    std::vector<uint8_t> gl;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) gl.insert(gl.end(), {uint8_t(row), uint8_t(x), 7, 255});
    const engine::Image img = ImageFromBottomUp(gl, w, h);
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &img.rgba[static_cast<size_t>(y * w + x) * 4];
            // Image row 0 must hold the last row read, so with h = 3 it carries the value 2.
            EXPECT_EQ(p[0], h - 1 - y) << "row " << y;
            EXPECT_EQ(p[1], x);
        }
}

TEST(ScreenshotTest, ShortOrEmptyBuffersGiveNoImage) {
    // Four pixels need 16 bytes and only 10 are given.
    EXPECT_EQ(ImageFromBottomUp(std::vector<uint8_t>(10), 2, 2).width, 0);
    EXPECT_EQ(ImageFromBottomUp({}, 0, 0).rgba.size(), 0u);
}

}  // namespace
