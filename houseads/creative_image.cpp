/*
 * Checks creative images by their headers and decodes them, on a worker thread when a show needs
 * several. LoadCreativeImage runs the steps from cheap to costly: file size on disk, reading,
 * RefuseImage on the bytes, decoding, then a comparison of the decoded size with the header.
 * ImageDecodeJob runs that for each path and hands the results over through a future. The header
 * readers parse by hand and return nothing on a malformed or shortened header.
 */
#include "houseads/creative_image.h"

#include <chrono>
#include <system_error>

#include "platform/core/deferred_free.h"
#include "platform/data/files.h"

namespace Quillmark::OrvoAds {

namespace {

// Reads four bytes, highest first: 00 00 01 00 gives 256. There is no bounds check, so the caller
// must know that at + 4 fits. Going through unsigned char keeps bytes from 0x80 up from being
// sign-extended.
uint32_t Big32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

uint32_t Big16(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1]));
}

unsigned Byte(std::string_view b, size_t at) {
    return static_cast<unsigned char>(b[at]);
}

std::optional<ImageHeader> PngHeader(std::string_view b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4
    // of width and 4 of height.
    if (b.size() < 24 || b.substr(0, 8) != kSignature) return std::nullopt;
    if (Big32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t w = Big32(b, 16), h = Big32(b, 20);
    // The upper bound keeps the casts to int below from turning negative.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Walks the markers up to the first start-of-frame, which holds the size.
std::optional<ImageHeader> JpegHeader(std::string_view b) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return std::nullopt;
    size_t i = 2;
    while (i < b.size()) {
        // Each segment must start with 0xFF; anything else means the walk has lost its place.
        if (Byte(b, i) != 0xFF) return std::nullopt;
        while (i < b.size() && Byte(b, i) == 0xFF) ++i;  // fill bytes
        if (i >= b.size()) return std::nullopt;
        const unsigned marker = Byte(b, i++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data, no frame yet
        if (i + 2 > b.size()) return std::nullopt;
        // The length counts its own two bytes, so it is at least 2. With FF E0 at offset 2 and a
        // length of 16, i is 4 here and the next marker is sought at 20.
        const uint32_t length = Big16(b, i);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie inside the start-of-frame range but are not frames, so they are
        // skipped like other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The seven bytes are the length (2), the sample precision (1), the height (2) and the
            // width (2); height comes before width.
            if (length < 7 || i + 7 > b.size()) return std::nullopt;
            const uint32_t h = Big16(b, i + 3), w = Big16(b, i + 5);
            if (w == 0 || h == 0) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, static_cast<int>(w), static_cast<int>(h)};
        }
        // May land past the end when the file is cut short; the loop then stops and no header is
        // returned.
        i += length;
    }
    return std::nullopt;
}

// Deleter that passes ownership on to DeferredFree instead of deleting on the spot.
struct FreeLater {
    void operator()(const engine::Image* image) const {
        engine::DeferredFree::Later(std::unique_ptr<const engine::Image>(image));
    }
};

}  // namespace

std::optional<ImageHeader> ReadImageHeader(std::string_view bytes) {
    if (auto png = PngHeader(bytes)) return png;
    return JpegHeader(bytes);
}

std::string RefuseImage(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.maxBytes)
        return "the image is larger than " + std::to_string(limits.maxBytes) + " bytes";
    const auto header = ReadImageHeader(bytes);
    if (!header) return "not a PNG or JPEG image";
    // Sides are compared with a strict "more than", so an image of exactly maxSide by maxSide is
    // accepted.
    if (header->width > limits.maxSide || header->height > limits.maxSide)
        return "the image is " + std::to_string(header->width) + "x" +
               std::to_string(header->height) + " pixels, more than " +
               std::to_string(limits.maxSide) + " a side";
    return {};
}

Texture LoadCreativeImage(const std::filesystem::path& path, const ImageLimits& limits,
                          std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        *error = "cannot read " + path.string() + ": " + ec.message();
        return nullptr;
    }
    // Checked before reading, so an oversized file is never loaded. RefuseImage checks the bytes
    // again, which covers a file that grew in between.
    if (size > limits.maxBytes) {
        *error = path.string() + " is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return nullptr;
    }
    std::string why;
    const auto bytes = data::ReadFile(path, &why);
    if (!bytes) {
        *error = why;
        return nullptr;
    }
    why = RefuseImage(*bytes, limits);
    if (!why.empty()) {
        *error = path.string() + ": " + why;
        return nullptr;
    }
    // Has a value here, because RefuseImage returns a reason for bytes without a readable header.
    const auto header = ReadImageHeader(*bytes);
    auto image =
        engine::DecodeImage(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &why);
    if (!image) {
        *error = path.string() + " cannot be decoded: " + why;
        return nullptr;
    }
    // The side limits were tested against the header only, so they hold for the pixels only if
    // both sizes agree.
    if (image->width != header->width || image->height != header->height) {
        *error = path.string() + " decodes to another size than its header declares";
        return nullptr;
    }
    // A view is destroyed, and its picture let go, in a game frame: the pixels are freed away
    // from it.
    auto owned = std::make_unique<const engine::Image>(std::move(*image));
    return Texture(std::unique_ptr<const engine::Image, FreeLater>(owned.release()));
}

ImageDecodeJob::ImageDecodeJob(std::vector<std::filesystem::path> paths, ImageLimits limits)
    : future_(std::async(std::launch::async, [paths = std::move(paths), limits] {
          // Textures and errors grow together, one of each per path, so the same index fits both;
          // the error is empty where the image loaded.
          Result result;
          for (const auto& path : paths) {
              std::string error;
              result.textures.push_back(LoadCreativeImage(path, limits, &error));
              result.errors.push_back(std::move(error));
          }
          return result;
      })) {}

ImageDecodeJob::~ImageDecodeJob() {
    // After Take the future is no longer valid and there is nothing to wait for.
    if (future_.valid()) future_.wait();
}

bool ImageDecodeJob::IsDone() const {
    // A job whose result was already taken counts as done. The zero wait only polls and never
    // blocks.
    return !future_.valid() ||
           future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

ImageDecodeJob::Result ImageDecodeJob::Take() {
    // get() empties the future, so a second call would return an empty Result.
    return future_.valid() ? future_.get() : Result{};
}

}  // namespace Quillmark::OrvoAds
