#include "platform/render/gl_util.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

Image Grey(int width, int height, std::vector<uint8_t> values) {
    Image img;
    img.width = width;
    img.height = height;
    for (uint8_t v : values) img.rgba.insert(img.rgba.end(), {v, v, v, v});
    return img;
}

// Each level of a sprite's mipmaps is half the one above, averaged; an odd edge and a side of
// one pixel still give a level, so the chain always ends at 1×1.
TEST(HalveImageTest, AveragesEachTwoByTwoDownToOnePixel) {
    struct Case {
        const char* name;
        Image in;
        int width, height;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        {"square", Grey(2, 2, {0, 100, 200, 100}), 1, 1, {100}},
        {"rounded", Grey(2, 2, {0, 0, 0, 1}), 1, 1, {0}},
        {"wide", Grey(4, 2, {0, 40, 200, 200, 40, 0, 100, 100}), 2, 1, {20, 150}},
        {"odd edge dropped", Grey(3, 1, {10, 30, 250}), 1, 1, {20}},
        {"a column", Grey(1, 4, {0, 8, 100, 200}), 1, 2, {4, 150}},
        {"one pixel", Grey(1, 1, {77}), 1, 1, {77}},
    };
    for (const Case& c : cases) {
        const Image out = HalveImage(c.in);
        ASSERT_EQ(out.width, c.width) << c.name;
        ASSERT_EQ(out.height, c.height) << c.name;
        ASSERT_EQ(out.rgba.size(), c.out.size() * 4) << c.name;
        for (size_t i = 0; i < c.out.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(out.rgba[i * 4 + k], c.out[i]) << c.name << " " << i;
    }
}

}  // namespace
