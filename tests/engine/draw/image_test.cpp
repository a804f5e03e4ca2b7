// Image pixels, resampling and the codecs, with no GL context.
#include "engine/draw/image.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace razebrook
{
namespace
{

// Writes images into a folder under the build directory, loads them back and checks what each
// format keeps, then checks cropping, resizing and pixel access in memory. PNG must return every
// eight-bit pixel, EXR its floats, and Radiance HDR colours only as close as its shared exponent
// allows. The files are not removed afterwards, so a test has to cope with what an earlier run
// left. Failing loads are also checked for leaving the caller's image untouched.
std::string temp_path(const std::string& name)
{
    const auto dir = std::filesystem::path(RAZEBROOK_BUILD_DIR) / "image_tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The values change along both axes and the width differs from the height, so swapped axes or
// shifted rows would show. Alpha falls from 1.0 at the left to 1 - 6 / 12 = 0.5 at the right,
// which keeps it in the comparison as well.
Image gradient(Image::Format format)
{
    Image image(7, 5, format);
    for (int y = 0; y < 5; ++y)
    {
        for (int x = 0; x < 7; ++x)
        {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            image.set_pixel(x, y, {fx / 6.0F, fy / 4.0F, 0.5F, 1.0F - fx / 12.0F});
        }
    }
    return image;
}

TEST(Image, PngKeepsEveryEightBitPixel)
{
    const Image image = gradient(Image::Format::RGBA8);
    const std::string path = temp_path("gradient.png");
    ASSERT_EQ(image.save_png(path), ImageStatus::OK);
    Image back;
    ASSERT_EQ(Image::load(path, back), ImageStatus::OK);
    EXPECT_EQ(back, image);
}

TEST(Image, ExrKeepsFloatsBeyondOneWithAndWithoutAlpha)
{
    Image image(3, 2, Image::Format::RGBAF);
    // 4.5 and 12.0 lie beyond what an eight-bit format can hold, so a clamp anywhere on the way
    // would be seen.
    image.set_pixel(0, 0, {4.5F, 0.25F, 0.0F, 0.5F});
    image.set_pixel(2, 1, {0.001F, 12.0F, 0.75F, 1.0F});
    for (const bool alpha : {false, true})
    {
        SCOPED_TRACE(alpha);
        const std::string path = temp_path(alpha ? "rgba.exr" : "rgb.exr");
        ASSERT_EQ(image.save_exr(path, alpha), ImageStatus::OK);
        Image back;
        ASSERT_EQ(Image::load(path, back), ImageStatus::OK);
        ASSERT_EQ(back.format(), Image::Format::RGBAF);
        ASSERT_EQ(back.width(), 3);
        EXPECT_FLOAT_EQ(back.pixel(0, 0).r, 4.5F);
        EXPECT_FLOAT_EQ(back.pixel(2, 1).g, 12.0F);
        EXPECT_FLOAT_EQ(back.pixel(2, 1).b, 0.75F);
        // A file saved without alpha loads as opaque, although the source pixel had 0.5.
        EXPECT_FLOAT_EQ(back.pixel(0, 0).a, alpha ? 0.5F : 1.0F);
    }
}

TEST(Image, RadianceHdrLoadsAsLinearFloats)
{
    // Two flat RGBE pixels: mantissas (128, 64, 32) with exponent 129 are 1.0, 0.5 and 0.25.
    const std::string path = temp_path("tiny.hdr");
    {
        // The inner scope closes the stream, so the bytes are on disk before the load below opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n";
        // The second pixel has exponent 128: 128 / 256 * 2^0 = 0.5 in every channel.
        const unsigned char px[8] = {128, 64, 32, 129, 128, 128, 128, 128};
        out.write(reinterpret_cast<const char*>(px), 8);
    }
    Image image;
    ASSERT_EQ(Image::load(path, image), ImageStatus::OK);
    ASSERT_EQ(image.format(), Image::Format::RGBAF);
    EXPECT_NEAR(image.pixel(0, 0).r, 1.0F, 0.01F);
    EXPECT_NEAR(image.pixel(0, 0).g, 0.5F, 0.01F);
    EXPECT_NEAR(image.pixel(0, 0).b, 0.25F, 0.01F);
    EXPECT_NEAR(image.pixel(1, 0).r, 0.5F, 0.01F);
}

TEST(Image, RadianceHdrWritesLinearColourWithinItsSharedExponentAndTheSameBytesTwice)
{
    Image image(300, 3, Image::Format::RGBAF); // wide enough for the run-length encoder's rows
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 300; ++x)
        {
            image.set_pixel(x, y, {0.263F, 0.287F, 0.316F, 0.5F});
        }
    }
    // One very bright pixel interrupts the flat middle row, so that row cannot be a single run and
    // its exponent differs from its neighbours'.
    image.set_pixel(7, 1, {20000.0F, 18000.0F, 15000.0F, 1.0F});
    const std::string path = temp_path("sky.hdr");
    ASSERT_EQ(image.save_hdr(path), ImageStatus::OK);
    Image back;
    ASSERT_EQ(Image::load(path, back), ImageStatus::OK);
    ASSERT_EQ(back.format(), Image::Format::RGBAF);
    ASSERT_EQ(back.width(), 300);
    ASSERT_EQ(back.height(), 3);
    // Eight bits of mantissa under the brightest channel's exponent.
    EXPECT_NEAR(back.pixel(0, 0).r, 0.263F, 0.002F);
    // The brightest channel, 0.316, lies between 0.25 and 0.5, so one mantissa step is 0.5 / 256,
    // about 0.00195, just inside the tolerance.
    EXPECT_NEAR(back.pixel(299, 2).b, 0.316F, 0.002F);
    // The format has no room for alpha, so the 0.5 that was set comes back as 1.0.
    EXPECT_FLOAT_EQ(back.pixel(0, 0).a, 1.0F);
    // Compared as a ratio because the steps are coarse up here: between 16384 and 32768 one step
    // is 128, about 0.6 percent of 20000.
    EXPECT_NEAR(back.pixel(7, 1).r / 20000.0F, 1.0F, 0.01F);
    const std::string again = temp_path("sky_again.hdr");
    ASSERT_EQ(image.save_hdr(again), ImageStatus::OK);
    std::ifstream a(path, std::ios::binary);
    std::ifstream b(again, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
    EXPECT_EQ(Image().save_hdr(temp_path("empty.hdr")), ImageStatus::EMPTY);
    EXPECT_EQ(image.save_hdr(temp_path("no_such_folder/x.hdr")), ImageStatus::UNWRITABLE);
}

TEST(Image, FailuresSayWhyAndLeaveTheOutputAlone)
{
    Image keep(1, 1);
    keep.set_pixel(0, 0, {1, 0, 0, 1});
    // The output starts as a copy of a known red pixel, so a failed load that cleared or resized
    // it would be noticed.
    Image out = keep;
    EXPECT_EQ(Image::load(temp_path("nothing_here.png"), out), ImageStatus::MISSING);
    const std::string junk = temp_path("junk.png");
    {
        std::ofstream f(junk);
        f << "not an image";
    }
    // The extension says PNG but the contents do not, and the file exists, so the answer is
    // UNDECODABLE rather than MISSING.
    EXPECT_EQ(Image::load(junk, out), ImageStatus::UNDECODABLE);
    EXPECT_EQ(out, keep);
    // A folder or a pipe where the image should be is refused at once, never waited on.
    const std::string folder = temp_path("a_folder.png");
    std::filesystem::create_directories(folder);
    EXPECT_EQ(Image::load(folder, out), ImageStatus::UNDECODABLE);
    const std::string pipe = temp_path("a_pipe.png");
    // mkfifo() fails if the name is taken, and the pipe of an earlier run would still be there.
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, so a load that just
    // opened the path would hang the test.
    EXPECT_EQ(Image::load(pipe, out), ImageStatus::UNDECODABLE);
    EXPECT_EQ(out, keep);
    EXPECT_EQ(Image().save_png(temp_path("empty.png")), ImageStatus::EMPTY);
    EXPECT_EQ(keep.save_png(temp_path("no_such_folder/x.png")), ImageStatus::UNWRITABLE);
}

TEST(Image, CropClipsToTheImageAndKeepsPixels)
{
    const Image image = gradient(Image::Format::RGBA8);
    // Starting at (5, 3) in a 7 x 5 image, only columns 5 and 6 and rows 3 and 4 exist, so the 10
    // x 10 request shrinks to 2 x 2.
    const Image part = image.cropped(5, 3, 10, 10);
    ASSERT_EQ(part.width(), 2);
    ASSERT_EQ(part.height(), 2);
    EXPECT_EQ(part.pixel(0, 0), image.pixel(5, 3));
    EXPECT_EQ(part.pixel(1, 1), image.pixel(6, 4));
    // This rectangle ends at -3 on both axes and misses the image, which gives an empty image
    // rather than a blank one.
    EXPECT_TRUE(image.cropped(-5, -5, 2, 2).is_empty());
}

TEST(Image, ResizeAveragesWhenShrinkingAndInterpolatesWhenGrowing)
{
    Image stripes(4, 2, Image::Format::RGBAF);
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 2; ++y)
        {
            stripes.set_pixel(x, y, glm::vec4(x % 2 == 0 ? 1.0F : 0.0F));
        }
    }
    const Image half = stripes.resized(2, 1);
    // Each new pixel covers one white and one black column, so it must average to 0.5; picking a
    // single source pixel would give 0 or 1.
    EXPECT_FLOAT_EQ(half.pixel(0, 0).r, 0.5F);
    EXPECT_FLOAT_EQ(half.pixel(1, 0).r, 0.5F);
    EXPECT_EQ(stripes.halved(), half);
    Image two(2, 1, Image::Format::RGBAF);
    two.set_pixel(1, 0, glm::vec4(1.0F));
    const Image grown = two.resized(4, 1);
    // The outer pixels keep the edge values, 0 and 1, and the two between must rise from left to
    // right.
    EXPECT_FLOAT_EQ(grown.pixel(0, 0).r, 0.0F);
    EXPECT_GT(grown.pixel(2, 0).r, grown.pixel(1, 0).r);
    EXPECT_FLOAT_EQ(grown.pixel(3, 0).r, 1.0F);
}

TEST(Image, PixelsOutsideAreZeroAndWritesThereAreIgnored)
{
    Image image(2, 2);
    image.set_pixel(5, 5, glm::vec4(1.0F));
    EXPECT_EQ(image.pixel(5, 5), glm::vec4(0.0F));
    EXPECT_EQ(image, Image(2, 2));
    image.set_pixel(0, 0, {2.0F, -1.0F, 0.5F, 1.0F});
    // Eight-bit storage clamps 2.0 to 1 and -1.0 to 0, and 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(image.pixel(0, 0), glm::vec4(1.0F, 0.0F, 128.0F / 255.0F, 1.0F));
}

} // namespace
} // namespace razebrook
