#pragma once
// Decodes PNG and JPEG bytes into RGBA pixels; the one decoder the whole system uses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // Bumped by whoever rewrites the pixels in place (a video player), so that a renderer
    // holding a copy knows to take the new ones.
    uint64_t revision = 0;
};

std::optional<Image> DecodeImage(const uint8_t* bytes, size_t size, std::string* error = nullptr);
// Writes RGBA pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace engine
