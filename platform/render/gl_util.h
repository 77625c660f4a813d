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
void DeleteTexture(Texture& texture);

// A checkerboard that stands in for an image that cannot be loaded, so the gap is seen.
Image PlaceholderImage();

}  // namespace engine::render
