/*
 * Copies the window's back buffer into an image: glReadPixels fills a temporary buffer,
 * ImageFromBottomUp reverses its rows, and alpha is then set to opaque.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace engine::render {

Image ImageFromBottomUp(const std::vector<uint8_t>& rgba, int width, int height) {
    Image out;
    if (width <= 0 || height <= 0) return out;
    const size_t row = static_cast<size_t>(width) * 4;
    // A buffer that is too short gives an empty image instead of a read past its end; extra bytes
    // are ignored.
    if (rgba.size() < row * static_cast<size_t>(height)) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(row * static_cast<size_t>(height));
    // With a height of 3, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row,
                    rgba.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return out;
}

Image ReadFramebuffer(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) *
                                static_cast<size_t>(std::max(height, 0)) * 4);
    // The read framebuffer binding, read buffer and pack alignment are left changed. Call this
    // before the buffers are swapped, since a swap leaves the back buffer undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Image image = ImageFromBottomUp(pixels, width, height);
    // The window has no use for alpha; a screenshot should not come out see-through.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace engine::render
