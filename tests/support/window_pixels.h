#pragma once
// Looking at what a real window drew: one frame read back (and left as a PNG in the build
// directory to look at), single pixels in the UI's bottom-left coordinates, and counts of pixels
// of a kind across a widget. Header only, so that the tests that draw link the renderer and the
// rest of the harness does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/image.h"
#include "platform/core/transform.h"
#include "platform/render/window.h"
#include "platform/ui/ui_types.h"

namespace testing_support {

// Handles the window's events, draws the scene and reads the back buffer; with a name, also
// writes it to that PNG in the build directory.
inline engine::Image DrawFrame(engine::render::Window& window, const std::string& png = "") {
    window.PumpEvents();
    window.Render();
    engine::Image img = window.ReadPixels();
    if (!png.empty()) engine::WritePng(std::string(RICOCHET_BINARY_DIR) + "/" + png, img);
    return img;
}

// A pixel by bottom-left coordinates, as the UI places things (the image is top row first).
inline glm::ivec3 PixelAt(const engine::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[static_cast<size_t>((img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}
inline glm::ivec3 PixelAt(const engine::Image& img, glm::vec2 at) {
    return PixelAt(img, static_cast<int>(at.x), static_cast<int>(at.y));
}

// A UI colour as the 0..255 values it is drawn with.
inline glm::ivec3 Rgb(engine::ui::Color c) {
    return glm::ivec3(glm::round(glm::vec3(c) * 255.f));
}

// Every channel of `got` within `tolerance` of `want`.
inline void ExpectNear(glm::ivec3 got, glm::ivec3 want, int tolerance, const char* what) {
    const glm::ivec3 d = glm::abs(got - want);
    EXPECT_LE(std::max({d.r, d.g, d.b}), tolerance)
        << what << ": got " << got.r << "," << got.g << "," << got.b << " want " << want.r << ","
        << want.g << "," << want.b;
}

// Pixels along the middle row of `r`, `inset` in from either side, that pass `test`: drawn
// strokes of a colour, such as a label's letters.
template <class Test>
int CountAlong(const engine::Image& img, const engine::ui::Rect& r, Test test, float inset = 0) {
    int n = 0;
    for (float x = r.xMin() + inset; x < r.xMax() - inset; x += 1)
        n += test(PixelAt(img, {x, r.center().y})) ? 1 : 0;
    return n;
}

// Darker than `below` in every channel: dark text on a light face.
inline auto DarkerThan(int below) {
    return [below](glm::ivec3 p) { return std::max({p.r, p.g, p.b}) < below; };
}
// Lighter than `above` in every channel: light text on a dark face.
inline auto LighterThan(int above) {
    return [above](glm::ivec3 p) { return std::min({p.r, p.g, p.b}) > above; };
}

// The descendant of `root` at `path`, names joined by '/' ("Panel/Button 0"); null when any
// step is missing.
inline engine::Transform* FindPath(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root;
    size_t start = 0;
    while (t) {
        const size_t end = path.find('/', start);
        t = t->Find(path.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return t;
}

}  // namespace testing_support
