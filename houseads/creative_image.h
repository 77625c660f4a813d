#pragma once
// Creative images: PNG or JPEG files from the cache, checked before they are decoded. The size
// of the file and the width and height in its header are bounded, so a creative can neither
// exhaust memory nor hold the decoder for long; what is not a PNG or JPEG is never decoded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "houseads/views/orvo_ad_data.h"
#include "platform/core/image.h"

namespace Quillmark::OrvoAds {

struct ImageLimits {
    size_t maxBytes = 16u << 20;
    int maxSide = 4096;  // pixels, each of width and height
};

struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

// The format and size a PNG or JPEG file declares; none for anything else or a header cut short.
std::optional<ImageHeader> ReadImageHeader(std::string_view bytes);

// Empty when the bytes may be decoded within the limits, else why not.
std::string RefuseImage(std::string_view bytes, const ImageLimits& limits);

// Reads and decodes one creative image; none, with *error, when it cannot be read, is refused
// or does not decode to the size its header declares. Safe on any thread.
Texture LoadCreativeImage(const std::filesystem::path& path, const ImageLimits& limits,
                          std::string* error);

// Decodes the images of one show on a worker thread.
class ImageDecodeJob {
  public:
    struct Result {
        std::vector<Texture> textures;  // one per path, in order; empty where it failed
        std::vector<std::string> errors;
    };

    ImageDecodeJob(std::vector<std::filesystem::path> paths, ImageLimits limits);
    ~ImageDecodeJob();  // waits for the worker, which never runs long
    ImageDecodeJob(const ImageDecodeJob&) = delete;
    ImageDecodeJob& operator=(const ImageDecodeJob&) = delete;

    bool IsDone() const;
    // Waits when needed; call once.
    Result Take();

  private:
    std::future<Result> future_;
};

}  // namespace Quillmark::OrvoAds
