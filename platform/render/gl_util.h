#pragma once
// Small OpenGL helpers: shader programs and textures. Need a current context.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "platform/core/image.h"

namespace engine::render {

// Compiles and links a program; 0 with the compiler's message in *error on failure.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};
// Uploads RGBA pixels (top row first) as a linearly filtered, edge-clamped texture.
Texture UploadTexture(const uint8_t* rgba, int width, int height);
inline Texture UploadTexture(const Image& image) {
    return UploadTexture(image.rgba.data(), image.width, image.height);
}
// The same, with its mipmaps made here (halving by averaging 2×2 pixels down to 1×1) and
// sampled trilinearly: smooth when drawn smaller. A software rasteriser makes mipmaps by
// drawing each level, which stalls the frame; here they cost a few microseconds a sprite.
Texture UploadMipmappedTexture(const Image& image);
// The next level of a mipmap chain: half the size (rounded down, at least 1), each pixel the
// average of the 2×2 (or fewer, at an odd edge) pixels under it.
Image HalveImage(const Image& image);
void DeleteTexture(Texture& texture);

// A checkerboard that stands in for an image that cannot be loaded, so the gap is seen.
Image PlaceholderImage();

}  // namespace engine::render
