/*
 * Builds shader programs from source and turns RGBA images into OpenGL textures, optionally with a
 * mipmap chain averaged on the CPU. Failures come back as a zero id, and whatever was created on
 * the way is deleted first. The uploads leave their texture bound to GL_TEXTURE_2D, which the
 * mipmap path relies on to add its further levels.
 */
#include "platform/render/gl_util.h"

#include <algorithm>
#include <vector>

namespace engine::render {
namespace {

// Returns 0 on failure, having deleted the shader; the caller owns a shader that compiled. The log
// is cut to fit its 2048-byte buffer, and error may be null.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error)
            *error =
                std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader just marks it: OpenGL keeps it until the program goes, so
    // deleting the program later frees all three.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Texture UploadTexture(const uint8_t* rgba, int width, int height) {
    Texture t;
    // Bad input yields a texture with id 0, which DeleteTexture and UploadMipmappedTexture both
    // check for.
    if (!rgba || width <= 0 || height <= 0) return t;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = width;
    t.height = height;
    return t;
}

Image HalveImage(const Image& in) {
    Image out;
    out.width = std::max(1, in.width / 2);
    out.height = std::max(1, in.height / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters when a side is 1: both samples then fall on the same row or column,
        // which counts twice. On longer odd sides the last one is left out: a height of 5 gives 2
        // rows, from 0-1 and 2-3.
        const int y0 = std::min(2 * y, in.height - 1), y1 = std::min(2 * y + 1, in.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, in.width - 1), x1 = std::min(2 * x + 1, in.width - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<int>(
                        in.rgba[(static_cast<size_t>(py) * in.width + px) * 4 + c]);
                };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest: 0, 0, 255 and 255 sum to 510, giving 128 instead of
                // 127.
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

Texture UploadMipmappedTexture(const Image& image) {
    Texture t = UploadTexture(image);
    if (!t.id) return t;
    Image level = image;
    // The chain must reach 1×1, or the texture is incomplete under a mipmap filter. A 16×4 image
    // adds 8×2, 4×1, 2×1 and 1×1.
    for (int i = 1; level.width > 1 || level.height > 1; ++i) {
        level = HalveImage(level);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return t;
}

// Resetting the struct makes a second call harmless.
void DeleteTexture(Texture& texture) {
    if (texture.id) glDeleteTextures(1, &texture.id);
    texture = {};
}

Image PlaceholderImage() {
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Squares are 4 pixels wide: (0, 0) is bright, (4, 0) dark and (4, 4) bright again.
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t* p = &img.rgba[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = on ? 255 : 40;
            p[1] = on ? 0 : 40;
            p[2] = on ? 200 : 40;
            p[3] = 255;
        }
    return img;
}

}  // namespace engine::render
