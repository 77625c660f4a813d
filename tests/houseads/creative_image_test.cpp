/*
 * Takes picture bytes through the steps a creative passes: reading the header, refusing by size,
 * decoding from disk, and decoding several files in a background job. The helpers make the input,
 * either a real PNG or a bare header with any claimed size, so that damaged and oversized pictures
 * can be tried without large files. Reading size from the header lets a huge claim be refused
 * before memory for its pixels is needed.
 */
#include "houseads/creative_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "support/temp_dir.h"

using namespace Quillmark::OrvoAds;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtureAds = fs::path(RICOCHET_SOURCE_DIR) / "resources" / "devserver" / "ads";

std::string Png(int width, int height) {
    TempDir dir;
    engine::Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel. The cast comes first so that the product is computed as size_t and
    // cannot overflow int.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
    EXPECT_TRUE(engine::WritePng((dir / "p.png").string(), image));
    return ReadText(dir / "p.png");
}

// A PNG signature and header that claim any size, with no pixels behind them.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    // The length is given because the literal contains zero bytes and would otherwise end at the
    // first one: 8 bytes of signature, 4 of chunk length and 4 of chunk type.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    return b + std::string("\x08\x06\0\0\0", 5) + "CRC!";
}

TEST(CreativeImageTest, HeadersGiveFormatAndSizeBeforeAnyDecoding) {
    // Sides of different length, so that swapped width and height would be noticed.
    const auto png = ReadImageHeader(Png(7, 3));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, ImageHeader::Format::Png);
    EXPECT_EQ(png->width, 7);
    EXPECT_EQ(png->height, 3);

    const std::string jpegBytes = ReadText(kFixtureAds / "2001" / "interstitial_landscape.jpg");
    const auto jpeg = ReadImageHeader(jpegBytes);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->format, ImageHeader::Format::Jpeg);
    // The full decoder supplies the expected size, so no number has to be kept in step with the
    // fixture.
    const auto decoded =
        engine::DecodeImage(reinterpret_cast<const uint8_t*>(jpegBytes.data()), jpegBytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(jpeg->width, decoded->width);
    EXPECT_EQ(jpeg->height, decoded->height);

    // The cuts fall inside the headers: 20 bytes of a PNG end right after the width, with the
    // height missing. A width of 0 is refused even though the header is long enough.
    for (const std::string& bad :
         {std::string(), std::string("GIF89a\x01\0\x01\0", 10), std::string("<html>404</html>"),
          Png(2, 2).substr(0, 20), jpegBytes.substr(0, 40), std::string("\xff\xd8\xff\xd9", 4),
          PngHeaderOnly(0, 5)})
        EXPECT_FALSE(ReadImageHeader(bad)) << testing::PrintToString(bad);
}

TEST(CreativeImageTest, RefusesWhatIsNotAnImageOrTooLarge) {
    ImageLimits limits;
    limits.maxSide = 64;
    limits.maxBytes = 4096;
    // maxSide is inclusive: 64 passes and 65 on one side fails. The pixels of this picture take 64
    // * 64 * 4 = 16384 bytes, so maxBytes measures the encoded data.
    EXPECT_EQ(RefuseImage(Png(64, 64), limits), "");
    EXPECT_NE(RefuseImage(Png(65, 2), limits), "");
    EXPECT_NE(RefuseImage(PngHeaderOnly(100000, 100000), limits), "");
    EXPECT_NE(RefuseImage("not an image at all", limits), "");
    EXPECT_NE(RefuseImage(std::string(5000, '\x89'), limits), "");
}

TEST(CreativeImageTest, LoadsDecodableFilesAndExplainsTheRest) {
    TempDir dir;
    ImageLimits limits;
    WriteText(dir / "good.png", Png(5, 4));
    const std::string whole = Png(40, 40);
    WriteText(dir / "cut.png", whole.substr(0, whole.size() / 2));
    WriteText(dir / "claims.png", PngHeaderOnly(100, 100));
    WriteText(dir / "text.png", "<html>error</html>");
    std::string error;
    const Texture good = LoadCreativeImage(dir / "good.png", limits, &error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->width, 5);
    EXPECT_EQ(good->rgba.size(), 5u * 4 * 4);
    for (const char* bad : {"cut.png", "claims.png", "text.png", "absent.png"}) {
        // Cleared for each file, so that a message from the one before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(LoadCreativeImage(dir / bad, limits, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    limits.maxSide = 4;
    EXPECT_FALSE(LoadCreativeImage(dir / "good.png", limits, &error)) << "5 pixels wide";
}

TEST(CreativeImageTest, AJobDecodesOnAWorkerAndKeepsOrder) {
    TempDir dir;
    WriteText(dir / "a.png", Png(3, 3));
    WriteText(dir / "b.png", "broken");
    WriteText(dir / "c.png", Png(2, 6));
    // Results keep the position of their path: the broken second file leaves an empty texture and
    // an error at index 1, and the third stays at index 2.
    ImageDecodeJob job({dir / "a.png", dir / "b.png", dir / "c.png"}, ImageLimits{});
    auto result = job.Take();
    ASSERT_EQ(result.textures.size(), 3u);
    EXPECT_EQ(result.textures[0]->width, 3);
    EXPECT_FALSE(result.textures[1]);
    EXPECT_FALSE(result.errors[1].empty());
    EXPECT_EQ(result.textures[2]->height, 6);
}

// A view let go of in a game frame may hold the last reference to its picture: the pixels are
// freed away from that frame, so letting go of the largest picture allowed costs it nothing.
TEST(CreativeImageTest, LettingGoOfAPictureLeavesItsFreeingToAnotherThread) {
    TempDir dir;
    WriteText(dir / "large.png", Png(4096, 4096));
    // The best of three rounds counts, so one pause by the system scheduler does not fail the
    // test.
    double quickest = 1e9;
    for (int i = 0; i < 3; ++i) {
        std::string error;
        Texture picture = LoadCreativeImage(dir / "large.png", ImageLimits{}, &error);
        ASSERT_TRUE(picture) << error;
        ASSERT_EQ(picture->rgba.size(), size_t(4096) * 4096 * 4);
        const auto start = std::chrono::steady_clock::now();
        picture.reset();
        quickest = std::min(quickest, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
    }
    EXPECT_LT(quickest, 0.5) << "letting go of 64 MiB of pixels took " << quickest << " ms";
}

}  // namespace
