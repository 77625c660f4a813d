/*
 * Converts between encoded image bytes and RGBA pixels through the stb libraries, reporting
 * failure by return value and an optional error text.
 */
#include "platform/core/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>

namespace engine {

std::optional<Image> DecodeImage(const uint8_t* bytes, size_t size, std::string* error) {
    // The decoder takes its length as an int, so a larger size is refused before the cast.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        if (error) *error = "no image data";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels out, whatever the file holds; channels receives the file's
    // own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image";
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    // Widening w first keeps the product out of int arithmetic; 100 by 50 pixels copy 20000 bytes.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "empty image";
        return false;
    }
    // The last argument is the row length in bytes, as rows are packed without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
