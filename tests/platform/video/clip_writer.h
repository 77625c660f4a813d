#pragma once
// Encodes small test videos with the system's FFmpeg encoders, so that every codec, size and
// container the decoder must handle is made at test time rather than shipped.
//
// Every frame is four flat quadrants whose colours rotate by one place per frame, so a decoded
// picture tells both which frame it is and whether its rows were laid out right.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/image.h"

namespace video_test {

struct ClipSpec {
    std::string codec;    // an FFmpeg encoder name: "libx264", "libvpx-vp9"
    std::string profile;  // the encoder's profile option; empty for its default
    std::string pixelFormat = "yuv420p";
    int width = 64;
    int height = 48;
    int frames = 4;
    int fps = 15;
    std::string audioCodec;  // an audio encoder ("aac", "libopus"); empty for no audio track
};

// Writes the clip to `file`, the container chosen by the extension. Returns an empty string, or
// what went wrong.
std::string WriteClip(const std::filesystem::path& file, const ClipSpec& spec);

using Rgb = std::array<uint8_t, 3>;
// Quadrants: 0 top left, 1 top right, 2 bottom left, 3 bottom right; a pixel is in the right half
// from x = width / 2 and in the bottom half from y = height / 2.
Rgb QuadrantColour(int frame, int quadrant);

// Checks the quadrant centres and the four corner pixels of a decoded picture against the colours
// of `frame`. Returns an empty string, or the first pixel that is wrong.
std::string PictureMismatch(const engine::Image& image, int frame);

}  // namespace video_test
