#pragma once
// Reading back the frame. OpenGL's read-back starts at the bottom row; images here start at
// the top.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace engine::render {

// Turns bottom-up rows of RGBA pixels into an image that starts with its top row.
Image ImageFromBottomUp(const std::vector<uint8_t>& rgba, int width, int height);

// The colour buffer of the current GL context's default framebuffer (needs a context).
Image ReadFramebuffer(int width, int height);

}  // namespace engine::render
